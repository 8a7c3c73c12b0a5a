#include "app/autopilot/campaign.h"

#include <fmt/format.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/autopilot/engine_player_io.h"
#include "app/autopilot/mission_bot.h"
#include "app/autopilot/progress_line.h"
#include "app/game_start.h"
#include "app/replay/recorded_controls.h"
#include "app/replay/replay_run.h"
#include "app/replay/state_hash.h"
#include "app/script/parser.h"
#include "app/script/paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"

namespace sp::autopilot {
namespace {

constexpr double kMenuLimit = 120;     // game-clock seconds to reach a mission from the menus
constexpr double kMissionLimit = 600;  // seconds of one try before the bot gives it up

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct MissionRow {
  int mission = 0;
  bool won = false;
  int tries = 0;
  double gameTime = 0;
  long long kills = 0;
  long long coins = 0;
  long long ads = 0;
};

// Figures the campaign reports; read by the harness, never by the bot.
Value readValue(Engine& engine, const std::string& text) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = text.find(' ', start);
    words.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::size_t pos = 0;
  script::Path path;
  script::Place place;
  if (!script::parsePath(words, pos, path).empty()) return {};
  if (!script::resolvePlace(engine, path, place).empty()) return {};
  return place.read();
}

long long readNumber(Engine& engine, const std::string& text) {
  double number = 0;
  return readValue(engine, text).toNumber(number) ? static_cast<long long>(number) : 0;
}

std::string readText(Engine& engine, const std::string& text) {
  const Value value = readValue(engine, text);
  const std::string* read = value.as<std::string>();
  return read ? *read : std::string();
}

long long adsShown(Engine& engine) {
  long long shown = 0;
  for (const char* kind : {"interstitial", "rewarded", "app-open"})
    shown += readNumber(engine, fmt::format("ads.primary.{}.shows", kind));
  return shown;
}

class Timeline {
 public:
  explicit Timeline(const std::optional<std::filesystem::path>& file) {
    if (file) out_.open(*file);
  }
  bool failed() const { return out_.is_open() && !out_; }
  void add(double time, const std::string& event, const std::string& fields = {}) {
    if (out_.is_open())
      out_ << fmt::format("{{\"t\":{:.3f},\"event\":\"{}\"{}}}\n", time, event,
                          fields.empty() ? "" : "," + fields);
  }
  void finish(std::uint64_t hash) {
    if (out_.is_open()) out_ << fmt::format("{{\"event\":\"end\",\"hash\":\"{:016x}\"}}\n", hash);
  }

 private:
  std::ofstream out_;
};

class Campaign {
 public:
  Campaign(const CampaignOptions& options, Engine& engine, std::ostream& out,
           CampaignFigures& figures)
      : options_(options),
        engine_(engine),
        out_(out),
        figures_(figures),
        input_(engine),
        controls_(input_),
        view_(engine),
        bot_(controls_, view_, options.seed),
        timeline_(options.report),
        progress_(out) {}

  int run() {
    if (timeline_.failed()) {
      out_ << fmt::format("cannot write the report {}\n", options_.report->string());
      return 2;
    }
    std::optional<replay::Recording> recording;
    if (options_.record) recording.emplace(engine_, input_, recordingSettings());
    if (!launchGame(engine_)) return 1;
    timeline_.add(0, "scene", fmt::format("\"name\":\"{}\"", engine_.activeSceneName()));
    // A locked mission cannot be chosen: the ones before it are played first, as a player would.
    const long long unlocked = std::max(1LL, readNumber(engine_, "store.unlockedLevels"));
    const int first = static_cast<int>(std::min<long long>(options_.firstMission, unlocked));
    total_ = options_.lastMission - first + 1;
    bool allWon = true;
    for (int mission = first; mission <= options_.lastMission; ++mission) {
      const bool requested = mission >= options_.firstMission;
      MissionRow row = playMission(mission);
      allWon = allWon && row.won;
      ++done_;
      progress_.clear();
      out_ << fmt::format(
          "mission {:2}: {} after {} tr{}, {:.1f} s, {} kills, {} coins{}\n", row.mission,
          row.won ? "won" : "lost", row.tries, row.tries == 1 ? "y" : "ies", row.gameTime,
          row.kills, row.coins,
          requested ? "" : fmt::format(" (to unlock mission {})", options_.firstMission));
      if (requested) rows_.push_back(row);
      if (!row.won) {
        // The later missions stay locked: they are lost without a try.
        for (int later = std::max(mission + 1, options_.firstMission);
             later <= options_.lastMission; ++later)
          rows_.push_back({later, false, 0, 0, 0, 0, 0});
        break;
      }
    }
    progress_.clear();
    printTable();
    const std::uint64_t hash = replay::stateHash(engine_);
    timeline_.finish(hash);
    out_ << fmt::format("final state hash {:016x}\n", hash);
    if (recording)
      if (auto error = recording->save(*options_.record, hash); !error.empty()) {
        out_ << error << "\n";
        return 2;
      }
    return allWon ? 0 : 1;
  }

 private:
  replay::ReplayHeader recordingSettings() const {
    replay::ReplayHeader header;
    header.source = "campaign";
    header.seed = options_.seed;
    header.frameTime = engine_.time().frameTime;
    header.about = {{"missions", fmt::format("{}-{}", options_.firstMission, options_.lastMission)},
                    {"mount", options_.mount}};
    return header;
  }

  void frame() {
    const double cpuStarted = threadCpuSeconds();
    const auto started = std::chrono::steady_clock::now();
    engine_.runFrame();
    const double spent =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpuSpent = threadCpuSeconds() - cpuStarted;
    ++figures_.frames;
    if (cpuSpent > figures_.heaviestFrameCpuSeconds) {
      figures_.heaviestFrameCpuSeconds = cpuSpent;
      figures_.heaviestCpuFrame = figures_.frames;
    }
    figures_.wallSeconds += spent;
    figures_.simulatedSeconds += engine_.time().frameTime;
    if (spent > figures_.heaviestFrameSeconds) {
      figures_.heaviestFrameSeconds = spent;
      figures_.heaviestFrame = figures_.frames;
    }
    if (options_.realtime)
      std::this_thread::sleep_until(started +
                                    std::chrono::duration<double>(engine_.time().frameTime));
    if (engine_.activeSceneName() != scene_) {
      scene_ = engine_.activeSceneName();
      timeline_.add(engine_.time().realTime, "scene", fmt::format("\"name\":\"{}\"", scene_));
    }
    if (options_.progressBar && progress_.due()) showProgress();
  }

  void showProgress() {
    ProgressStatus status;
    status.done = done_;
    status.total = total_;
    status.mission = mission_;
    status.attempt = attempt_;
    if (engine_.activeSceneName() == "GamePlay") {
      status.objective = readText(engine_, "GamePlayManager.dialogScript.dialogText.text");
      status.kills = readNumber(engine_, "GameConstants.enemyDeadCount");
    } else {
      status.objective = fmt::format("({})", engine_.activeSceneName());
    }
    status.gameTime = engine_.time().gameTime - missionStart_;
    progress_.draw(status);
  }

  // A freshly loaded mission always opens with its objective box.
  bool inFreshMission() const {
    return engine_.activeSceneName() == "GamePlay" && view_.shows("ObjectiveOkButton");
  }

  // Runs frames with the bot's decisions until the mission ends or the time is up.
  MissionState playOnce(double limit) {
    const double until = engine_.time().realTime + limit;
    while (engine_.time().realTime < until && !engine_.hasQuit()) {
      const MissionState state = bot_.decide(engine_.activeSceneName());
      if (state != MissionState::Playing) return state;
      frame();
    }
    return MissionState::Failed;
  }

  // Presses on from the menus or an end screen into a fresh copy of the mission.
  void reachMission() {
    const double until = engine_.time().realTime + kMenuLimit;
    while (!inFreshMission() && engine_.time().realTime < until && !engine_.hasQuit()) {
      bot_.decide(engine_.activeSceneName());
      frame();
    }
  }

  MissionRow playMission(int mission) {
    MissionRow row{mission};
    mission_ = mission;
    attempt_ = 1;
    bot_.aimFor(mission, options_.mount);
    const long long coinsBefore = readNumber(engine_, "store.currency");
    const long long adsBefore = adsShown(engine_);
    const double start = engine_.time().gameTime;
    missionStart_ = start;
    reachMission();
    for (row.tries = 1; row.tries <= options_.triesPerMission; ++row.tries) {
      attempt_ = row.tries;
      timeline_.add(engine_.time().realTime, "mission start",
                    fmt::format("\"mission\":{},\"try\":{}", mission, row.tries));
      const MissionState state = playOnce(kMissionLimit);
      row.kills += readNumber(engine_, "GameConstants.enemyDeadCount");
      if (state == MissionState::Won) {
        row.won = true;
        timeline_.add(engine_.time().realTime, "mission complete",
                      fmt::format("\"mission\":{}", mission));
        break;
      }
      timeline_.add(engine_.time().realTime, "mission failed",
                    fmt::format("\"mission\":{},\"try\":{}", mission, row.tries));
      if (row.tries == options_.triesPerMission || !bot_.restart()) break;
      // The restart leaves through the loading panel into a fresh copy of the mission.
      reachMission();
    }
    row.tries = std::min(row.tries, options_.triesPerMission);
    row.gameTime = engine_.time().gameTime - start;
    row.coins = readNumber(engine_, "store.currency") - coinsBefore;
    row.ads = adsShown(engine_) - adsBefore;
    timeline_.add(
        engine_.time().realTime, "coins",
        fmt::format("\"mission\":{},\"earned\":{},\"ads\":{}", mission, row.coins, row.ads));
    if (row.won) bot_.carryOn();
    return row;
  }

  void printTable() {
    out_ << fmt::format("{:<8} {:<6} {:>5} {:>10} {:>6} {:>7} {:>4}\n", "mission", "result",
                        "tries", "game time", "kills", "coins", "ads");
    for (const MissionRow& row : rows_)
      out_ << fmt::format("{:<8} {:<6} {:>5} {:>9.1f}s {:>6} {:>7} {:>4}\n", row.mission,
                          row.won ? "won" : "lost", row.tries, row.gameTime, row.kills, row.coins,
                          row.ads);
  }

  const CampaignOptions& options_;
  Engine& engine_;
  std::ostream& out_;
  CampaignFigures& figures_;
  replay::InputRecorder input_;
  replay::RecordedControls controls_;
  EngineView view_;
  MissionBot bot_;
  Timeline timeline_;
  ProgressLine progress_;
  std::string scene_;
  std::vector<MissionRow> rows_;
  int total_ = 0;
  int done_ = 0;
  int mission_ = 0;
  int attempt_ = 1;
  double missionStart_ = 0;
};

}  // namespace

bool parseMissionRange(const std::string& text, int& first, int& last) {
  const auto number = [](const std::string& part, int& out) {
    if (part.empty() || part.size() > 2 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    out = std::stoi(part);
    return out >= 1 && out <= 12;
  };
  const std::size_t dash = text.find('-');
  int a = 0, b = 0;
  if (dash == std::string::npos) {
    if (!number(text, a)) return false;
    b = a;
  } else if (!number(text.substr(0, dash), a) || !number(text.substr(dash + 1), b) || a > b) {
    return false;
  }
  first = a;
  last = b;
  return true;
}

int runCampaign(const CampaignOptions& options, std::ostream& out, CampaignFigures* figures) {
  if (options.firstMission < 1 || options.lastMission > 12 ||
      options.firstMission > options.lastMission) {
    out << "--missions must be a range within 1-12, such as 1-12 or 3-5\n";
    return 2;
  }
  std::filesystem::path dataDir;
  bool temporary = false;
  if (options.dataDir) {
    dataDir = *options.dataDir;
  } else {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "saddle-patrol-campaign-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      out << "no temporary data folder could be made\n";
      return 2;
    }
    dataDir = pattern;
    temporary = true;
  }
  Registry::instance().resetStatics();
  // The game's diagnostic lines would bury the campaign's own.
  setLogEcho(false);
  int status = 1;
  {
    EngineConfig config;
    config.seed = options.seed;
    config.dataDir = dataDir;
    config.assetsDir = options.assetsDir;
    Engine engine(config);
    CampaignFigures ignored;
    status = Campaign(options, engine, out, figures ? *figures : ignored).run();
    engine.quit();
  }
  if (temporary) {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
  return status;
}

}  // namespace sp::autopilot
