/*
 * Plays a range of missions with a bot, from the first scene through the menus to the last
 * mission, and reports each result on the console, in a table and, when asked, in a timeline file
 * and a recording. runCampaign checks the options, settles the data folder and owns the engine;
 * Campaign then alternates a decision of the bot with one engine frame until a mission is won or
 * its tries run out. A mount that is still locked is bought first, and missions before the
 * requested range are played if the range is locked. Coins, ads and kills are read from the game's
 * state by script path and serve the report, not the bot's choices.
 */
#include "app/autopilot/campaign.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/ad_faults.h"
#include "app/autopilot/engine_player_io.h"
#include "app/autopilot/failure_cause.h"
#include "app/autopilot/mission_bot.h"
#include "app/autopilot/progress_line.h"
#include "app/autopilot/skilled_bot.h"
#include "app/error_relay.h"
#include "app/exit_status.h"
#include "app/game_start.h"
#include "app/game_version.h"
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

// Processor time used by the calling thread, which leaves out time spent asleep or waiting for a
// processor. Only the difference of two readings taken on the same thread means anything.
double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One line of the closing table. Kills add up over all tries, while coins and ads are differences
// between the start and end of the whole mission. In a mount's row, coins is the price as a
// negative number.
struct MissionRow {
  explicit MissionRow(int number = 0) : mission(number) {}
  int mission = 0;
  std::string label;  // a row that is not a mission: "mount 2"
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
    // On the last word end is npos, and substr cuts the oversized length down to what is left of
    // the text.
    words.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::size_t pos = 0;
  script::Path path;
  script::Place place;
  // Both calls return an error text that is empty on success. A path that cannot be parsed or
  // resolved gives a default Value instead of an error.
  if (!script::parsePath(words, pos, path).empty()) return {};
  if (!script::resolvePlace(engine, path, place).empty()) return {};
  return place.read();
}

// Drops any fraction and gives 0 for what is not a number, so a caller cannot tell a missing value
// from a real 0.
long long readNumber(Engine& engine, const std::string& text) {
  double number = 0;
  return readValue(engine, text).toNumber(number) ? static_cast<long long>(number) : 0;
}

std::string readText(Engine& engine, const std::string& text) {
  const Value value = readValue(engine, text);
  const std::string* read = value.as<std::string>();
  return read ? *read : std::string();
}

// The running total for the primary network over three kinds of ad. Callers read it before and
// after and subtract.
long long adsShown(Engine& engine) {
  long long shown = 0;
  for (const char* kind : {"interstitial", "rewarded", "app-open"})
    shown += readNumber(engine, fmt::format("ads.primary.{}.shows", kind));
  return shown;
}

// Writes one JSON object per line for each event. Without a file, every call does nothing, so
// callers need not ask whether a report was wanted.
class Timeline {
 public:
  // Opening empties an existing report at once, before the checks in run(). A failure to open does
  // not throw; problem() tells of it.
  explicit Timeline(const std::optional<std::filesystem::path>& file) : file_(file) {
    if (file_) out_.open(*file_);
  }
  // Why the report cannot be written, empty when it can (or none was asked for).
  std::string problem() const {
    if (!file_ || (out_.is_open() && out_)) return {};
    std::error_code ec;
    if (std::filesystem::is_directory(*file_, ec))
      return fmt::format("the report {} is a folder", file_->string());
    return fmt::format("the report {} cannot be written: {}", file_->string(),
                       std::strerror(errno));
  }
  // The fields are pasted in unescaped, so they must already be valid JSON members without a
  // leading comma: add(0, "scene", "\"name\":\"Menu\"") writes
  // {"t":0.000,"event":"scene","name":"Menu"}.
  void add(double time, const std::string& event, const std::string& fields = {}) {
    if (out_.is_open())
      out_ << fmt::format("{{\"t\":{:.3f},\"event\":\"{}\"{}}}\n", time, event,
                          fields.empty() ? "" : "," + fields);
  }
  // The closing line carries the state hash and no time. A run that returns before this call has a
  // report without an end line.
  void finish(std::uint64_t hash) {
    if (out_.is_open()) out_ << fmt::format("{{\"event\":\"end\",\"hash\":\"{:016x}\"}}\n", hash);
    out_.flush();
  }

 private:
  std::optional<std::filesystem::path> file_;
  std::ofstream out_;
};

// Indexed by mount number: entry 0 only fills the gap, mount 1 is free, and mounts 2 and 3 cost
// 3000 and 8000 coins.
constexpr std::array<long long, 4> kMountPrices = {0, 0, 3000, 8000};
// Missions played on the first mount to earn a mount's price when no coin video is shown.
constexpr int kMaxEarningMissions = 24;
// Game-clock seconds the mount screen may take: every coin video of the dearest mount.
constexpr double kUnlockLimit = 7200;

// One campaign on one engine. It keeps references to the options, engine, streams, relay and
// figures, all of which must outlive it. Methods that return false or a lost row leave the reason
// in failure_ where they know it, and run() prints it.
class Campaign {
 public:
  Campaign(const CampaignOptions& options, Engine& engine, std::ostream& out, std::ostream& errors,
           ErrorRelay& relay, CampaignFigures& figures)
      : options_(options),
        engine_(engine),
        out_(out),
        errors_(errors),
        relay_(relay),
        figures_(figures),
        input_(engine),
        controls_(input_),
        view_(engine),
        bot_(controls_, view_, options.seed),
        timeline_(options.report),
        progress_(out) {
    // The perfect skill leaves both optionals empty, and decide() then uses bot_ everywhere. The
    // screen view is made first because the skilled bot is built on it.
    if (options.skill != Skill::Perfect) {
      screen_.emplace(engine, view_);
      skilled_.emplace(controls_, *screen_, profileOf(options.skill), options.seed);
    }
  }

  // Called by the error relay before it prints, so an error does not land in the middle of the
  // progress line.
  void wipeProgress() { progress_.clear(); }

  // Refuses what would waste a long run, such as an unwritable report or data folder, before
  // anything is played. Each refusal prints its own message; the closing "campaign failed" line is
  // for runs that started and failed.
  int run() {
    if (auto problem = timeline_.problem(); !problem.empty()) {
      errors_ << problem << "\n";
      return kExitBadInput;
    }
    // Has to come before the folder test below: if the folder is still absent once the store has
    // been opened, it could not be made.
    const bool readOnly = engine_.store().readOnly();  // opening the store makes the folder
    if (engine_.store().inUseElsewhere()) {
      errors_ << fmt::format("the data folder {} is in use by another running game\n",
                             engine_.dataDir().string());
      return kExitBadInput;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(engine_.dataDir(), ec)) {
      errors_ << fmt::format("the data folder {} {}\n", engine_.dataDir().string(),
                             std::filesystem::exists(engine_.dataDir(), ec)
                                 ? "is a file, not a folder"
                                 : "cannot be made");
      return kExitBadInput;
    }
    if (readOnly && !options_.noSave) {
      errors_ << fmt::format(
          "the data folder {} cannot be written, so the campaign's progress would not be saved; "
          "give --no-save to play it anyway\n",
          engine_.dataDir().string());
      return kExitBadInput;
    }
    if (readOnly)
      out_ << fmt::format("--no-save: progress is read from {} but will not be saved\n",
                          engine_.dataDir().string());
    const int status = play();
    // Finished before empty() and cause() are asked, so that the closing line can name the engine
    // error behind the failure.
    relay_.finish();
    if (status == kExitFailed)
      errors_ << "campaign failed: " << failure_ << (relay_.empty() ? "" : "; " + relay_.cause())
              << "\n";
    return status;
  }

 private:
  int play() {
    // The faults are set before the first scene loads, so the whole game runs under them. An
    // unknown setting is repeated to the user word by word.
    for (const auto& fault : options_.adFaults)
      if (auto error = applyAdFault(fault, adSimulation(engine_)); !error.empty()) {
        errors_ << fmt::format("--ads {}: {}\n", fmt::join(fault, " "), error);
        return kExitBadInput;
      }
    std::optional<replay::Recording> recording;
    // Recording starts before the launch so that it covers the run from its beginning.
    if (options_.record) recording.emplace(engine_, input_, recordingSettings());
    if (!launchGame(engine_)) {
      failure_ = fmt::format("the first scene \"{}\" did not load", kFirstScene);
      return kExitFailed;
    }
    timeline_.add(0, "campaign",
                  fmt::format("\"seed\":{},\"mount\":{},\"missions\":\"{}-{}\",\"version\":\"{}\"",
                              options_.seed, options_.mount, options_.firstMission,
                              options_.lastMission, kGameVersion));
    // Remembered and logged here because frame() reports a scene only when it differs from scene_.
    scene_ = engine_.activeSceneName();
    timeline_.add(0, "scene", fmt::format("\"name\":\"{}\"", scene_));
    // A locked mission cannot be chosen: the ones before it are played first, as a player would.
    const int first = static_cast<int>(std::min<long long>(options_.firstMission, unlocked()));
    total_ = options_.lastMission - first + 1;
    bool allWon = true;
    bool inFirstMission = false;  // the mount screen led into it
    // unlockMount ends inside a fresh copy of the first mission, so that mission skips the menus.
    // If the mount stays locked, allWon is false and the loop below plays nothing.
    if (mountLocked()) allWon = inFirstMission = unlockMount(first);
    for (int mission = first; allWon && mission <= options_.lastMission; ++mission) {
      const bool requested = mission >= options_.firstMission;
      MissionRow row = playMission(mission, inFirstMission && mission == first);
      allWon = row.won;
      ++done_;
      printLine(row,
                requested ? "" : fmt::format(" (to unlock mission {})", options_.firstMission));
      if (requested) rows_.push_back(row);
      if (!row.won) {
        // A reason already set, such as menus that never led to the mission, is more exact and is
        // kept.
        if (failure_.empty())
          failure_ = fmt::format("mission {} lost after {} tr{}", mission, row.tries,
                                 row.tries == 1 ? "y" : "ies");
        // The later missions stay locked: they are lost without a try.
        for (int later = std::max(mission + 1, options_.firstMission);
             later <= options_.lastMission; ++later)
          rows_.emplace_back(later);
      } else {
        bot_.carryOn();
      }
    }
    progress_.clear();
    printTable();
    // One hash goes to the timeline, the console and the recording, so the three can be compared.
    // It is taken after the last frame, whether the campaign was won or lost.
    const std::uint64_t hash = replay::stateHash(engine_);
    timeline_.finish(hash);
    out_ << fmt::format("final state hash {:016x}\n", hash);
    // A lost campaign is recorded too. If the recording cannot be saved, that decides the exit
    // status, even after a win.
    if (recording)
      if (auto error = recording->save(*options_.record, hash); !error.empty()) {
        errors_ << error << "\n";
        return kExitBadInput;
      }
    return allWon ? kExitSuccess : kExitFailed;
  }

  replay::ReplayHeader recordingSettings() const {
    replay::ReplayHeader header;
    header.source = "campaign";
    header.seed = options_.seed;
    header.frameTime = engine_.time().frameTime;
    header.adFaults = options_.adFaults;
    header.about = {{"missions", fmt::format("{}-{}", options_.firstMission, options_.lastMission)},
                    {"mount", options_.mount}};
    return header;
  }

  // The clamp turns an absent or unreadable count, read as 0, into 1, so there is always a mission
  // to play.
  long long unlocked() {
    return std::clamp(readNumber(engine_, "store.unlockedLevels"), 1LL, 12LL);
  }

  // Mount 1 needs no purchase. For the others anything but 1 in the store counts as locked,
  // including a value that is absent.
  bool mountLocked() {
    return options_.mount > 1 &&
           readNumber(engine_, fmt::format("store.car{}", options_.mount)) != 1;
  }

  // Advances the game by one frame and does the bookkeeping that goes with it: timing figures,
  // pacing, scene changes and the progress line. Campaign steps the engine through here so that no
  // frame escapes the figures.
  void frame() {
    const double cpuStarted = options_.timeFramesOnCpu ? threadCpuSeconds() : 0;
    const auto started = std::chrono::steady_clock::now();
    engine_.runFrame();
    const double spent =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Counted before the comparisons below, so the heaviest frames are numbered from 1.
    ++figures_.frames;
    // A frame's processor time is never more than its wall time, so only a frame that took
    // longer than the heaviest so far needs the second (costly) reading of the thread's clock.
    if (options_.timeFramesOnCpu && spent > figures_.heaviestFrameCpuSeconds) {
      const double cpuSpent = threadCpuSeconds() - cpuStarted;
      if (cpuSpent > figures_.heaviestFrameCpuSeconds) {
        figures_.heaviestFrameCpuSeconds = cpuSpent;
        figures_.heaviestCpuFrame = figures_.frames;
      }
    }
    figures_.wallSeconds += spent;
    figures_.simulatedSeconds += engine_.time().frameTime;
    if (spent > figures_.heaviestFrameSeconds) {
      figures_.heaviestFrameSeconds = spent;
      figures_.heaviestFrame = figures_.frames;
    }
    // The wait runs to a point counted from the frame's start, so the work already done is part of
    // it and a frame that overran does not wait. It comes after spent was measured and does not
    // enter wallSeconds.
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
    // The objective and the kill count are read only in the mission scene; elsewhere the scene's
    // name in brackets takes the objective's place.
    if (engine_.activeSceneName() == "GamePlay") {
      status.objective = readText(engine_, "GamePlayManager.dialogScript.dialogText.text");
      status.kills = readNumber(engine_, "GameConstants.enemyDeadCount");
    } else {
      status.objective = fmt::format("({})", engine_.activeSceneName());
    }
    // Counted from the start of the mission, not of the current try, because playMission sets
    // missionStart_ once for all tries.
    status.gameTime = engine_.time().gameTime - missionStart_;
    progress_.draw(status, options_.columns);
  }

  // A freshly loaded mission always opens with its objective box.
  bool inFreshMission() const {
    // The scene name alone is not enough, since a mission already under way or at its end screen
    // has the same one.
    return engine_.activeSceneName() == "GamePlay" && view_.shows("ObjectiveOkButton");
  }

  // Runs frames with the bot's decisions until the mission ends or the time is up.
  MissionState playOnce(double limit) {
    // The limit is measured on the engine's clock and not the machine's, so a slow computer does
    // not shorten a try.
    const double until = engine_.time().realTime + limit;
    while (engine_.time().realTime < until && !engine_.hasQuit()) {
      // The state is looked at before the next frame, so a result is returned without advancing
      // the game past it.
      const MissionState state = decide();
      if (state != MissionState::Playing) return state;
      frame();
    }
    // Reached without a win or loss; the flag is handed to failureCause so the report can tell
    // this from a mission lost in play.
    timedOut_ = true;
    return MissionState::Failed;
  }

  // The skilled bot plays the missions; the menus are the same buttons for everyone.
  MissionState decide() {
    const std::string& scene = engine_.activeSceneName();
    // Outside the mission scene, or without a skilled bot, the mission bot decides.
    if (skilled_ && scene == "GamePlay") return skilled_->play();
    return bot_.decide(scene);
  }

  // Presses on from the menus or an end screen into a fresh copy of the mission; false when
  // none showed within the limit.
  bool reachMission(double limit = kMenuLimit) {
    const double until = engine_.time().realTime + limit;
    // A mission that is already fresh returns true without running a frame. What decide() returns
    // is ignored, because only the opening box matters here.
    while (!inFreshMission() && engine_.time().realTime < until && !engine_.hasQuit()) {
      decide();
      frame();
    }
    // Asked again because the box may have appeared on the very frame that used up the limit.
    if (inFreshMission()) return true;
    failure_ = fmt::format("mission {} did not start: the menus stayed at \"{}\" for {:.0f} s",
                           mission_, engine_.activeSceneName(), limit);
    return false;
  }

  // On the mount screen: coin videos while coins are short; when none is shown, a mission on the
  // first mount for its coins, then back to the mount screen. Ends in a fresh copy of `first`
  // with the mount unlocked and chosen, or false with the reason in failure_.
  bool unlockMount(int first) {
    MissionRow row;
    row.label = fmt::format("mount {}", options_.mount);
    const double start = engine_.time().gameTime;
    const long long coinsBefore = readNumber(engine_, "store.currency");
    const long long adsBefore = adsShown(engine_);
    mission_ = first;
    long long earned = 0;
    // The loop has one round more than the missions allowed: after the 24th earning mission, round
    // 24 visits the mount screen once more to see whether its coins were enough.
    for (int round = 0; round <= kMaxEarningMissions; ++round) {
      ++row.tries;
      // Read again in each round, since winning the last earning mission may have unlocked a
      // further one.
      const int earning = static_cast<int>(unlocked());
      bot_.aimFor(first, options_.mount, earning);
      if (!reachMission(kUnlockLimit)) break;
      // A fresh mission is reached either way; the store tells which. With the mount unlocked it
      // is the wanted mission, otherwise it is the one to earn coins in.
      if (!mountLocked()) {
        row.won = true;
        break;
      }
      if (round == kMaxEarningMissions) {
        failure_ =
            fmt::format("{} missions on the first mount did not earn enough", kMaxEarningMissions);
        break;
      }
      // No coin video: the bot rode the first mount into a mission to earn coins.
      MissionRow earningRow = playMission(earning, true);
      printLine(earningRow, fmt::format(" (to earn coins for mount {})", options_.mount));
      // Kept apart so that mission coins are not mistaken for coins from videos in the sum below.
      earned += earningRow.coins;
      if (!earningRow.won) {
        failure_ = fmt::format("mission {}, played to earn coins, was lost", earning);
        break;
      }
      bot_.toMounts();
    }
    row.gameTime = engine_.time().gameTime - start;
    // runCampaign admits mounts 1 to 3 only, which keeps the index inside the table.
    const long long price = kMountPrices[static_cast<std::size_t>(options_.mount)];
    // The row shows what the mount cost; the videos' coins are what it left over.
    const long long fromVideos =
        readNumber(engine_, "store.currency") - coinsBefore - earned + (row.won ? price : 0);
    row.coins = row.won ? -price : 0;
    row.ads = adsShown(engine_) - adsBefore;
    timeline_.add(
        engine_.time().realTime, row.won ? "mount unlocked" : "mount not unlocked",
        fmt::format("\"mount\":{},\"coins\":{},\"ads\":{}", options_.mount, row.coins, row.ads));
    progress_.clear();
    if (row.won) {
      out_ << fmt::format(
          "mount {}: unlocked for {} coins, {} earned with coin videos, {} ads shown, {:.1f} s\n",
          options_.mount, price, fromVideos, row.ads, row.gameTime);
    } else {
      // Wraps the reason set inside the loop, so the closing line names both the mount and what
      // went wrong.
      failure_ = fmt::format("mount {} ({} coins) could not be unlocked: {}", options_.mount, price,
                             failure_);
      out_ << failure_ << "\n";
    }
    rows_.push_back(row);
    return row.won;
  }

  // Plays one mission from the menus, or from its fresh copy when `reached`.
  MissionRow playMission(int mission, bool reached) {
    // Returns a lost row instead of an error when the menus never reach the mission; its tries are
    // then 0 and failure_ holds the reason.
    MissionRow row(mission);
    mission_ = mission;
    attempt_ = 1;
    if (!reached) bot_.aimFor(mission, options_.mount);
    // The starting figures are taken before the menus, so coins and ads met on the way there count
    // towards this mission.
    const long long coinsBefore = readNumber(engine_, "store.currency");
    const long long adsBefore = adsShown(engine_);
    const double start = engine_.time().gameTime;
    missionStart_ = start;
    if (reached || reachMission()) {
      for (row.tries = 1; row.tries <= options_.triesPerMission; ++row.tries) {
        attempt_ = row.tries;
        timedOut_ = false;
        // Each try starts the skilled bot afresh, without what it held from the try before.
        if (skilled_) skilled_->reset();
        timeline_.add(engine_.time().realTime, "mission start",
                      fmt::format("\"mission\":{},\"try\":{}", mission, row.tries));
        const MissionState state = playOnce(kMissionLimit);
        // Read before the restart replaces the mission, then added to the total over all tries.
        const long long kills = readNumber(engine_, "GameConstants.enemyDeadCount");
        row.kills += kills;
        if (state == MissionState::Won) {
          row.won = true;
          timeline_.add(engine_.time().realTime, "mission complete",
                        fmt::format("\"mission\":{},\"kills\":{}", mission, kills));
          break;
        }
        timeline_.add(engine_.time().realTime, "mission failed",
                      fmt::format("\"mission\":{},\"try\":{},\"kills\":{},\"cause\":\"{}\"",
                                  mission, row.tries, kills, failureCause(engine_, timedOut_)));
        // After the last try nothing is restarted, and the game stays where the mission ended.
        if (row.tries == options_.triesPerMission) break;
        // The restart leaves through the loading panel into a fresh copy of the mission.
        if (!bot_.restart() || !reachMission()) break;
      }
      // Matters when no try is allowed: with triesPerMission 0 the loop ends at once with tries at
      // 1, and this brings it back to 0.
      row.tries = std::min(row.tries, options_.triesPerMission);
    }
    row.gameTime = engine_.time().gameTime - start;
    row.coins = readNumber(engine_, "store.currency") - coinsBefore;
    row.ads = adsShown(engine_) - adsBefore;
    timeline_.add(engine_.time().realTime, "coins",
                  fmt::format("\"mission\":{},\"earned\":{},\"ads\":{},\"kills\":{}", mission,
                              row.coins, row.ads, row.kills));
    return row;
  }

  // The progress line is wiped first, as it shares the same stream. "tr" is completed to "try" or
  // "tries".
  void printLine(const MissionRow& row, const std::string& note) {
    progress_.clear();
    out_ << fmt::format("mission {:2}: {} after {} tr{}, {:.1f} s, {} kills, {} coins{}\n",
                        row.mission, row.won ? "won" : "lost", row.tries,
                        row.tries == 1 ? "y" : "ies", row.gameTime, row.kills, row.coins, note);
  }

  // A row with a label is a mount and reads bought or locked; the others read won or lost. Game
  // time takes 9 places plus the "s" to fill its 10-wide column.
  void printTable() {
    out_ << fmt::format("{:<8} {:<6} {:>5} {:>10} {:>6} {:>7} {:>4}\n", "mission", "result",
                        "tries", "game time", "kills", "coins", "ads");
    for (const MissionRow& row : rows_)
      out_ << fmt::format(
          "{:<8} {:<6} {:>5} {:>9.1f}s {:>6} {:>7} {:>4}\n",
          row.label.empty() ? std::to_string(row.mission) : row.label,
          row.label.empty() ? (row.won ? "won" : "lost") : (row.won ? "bought" : "locked"),
          row.tries, row.gameTime, row.kills, row.coins, row.ads);
  }

  const CampaignOptions& options_;
  Engine& engine_;
  std::ostream& out_;
  std::ostream& errors_;
  ErrorRelay& relay_;
  CampaignFigures& figures_;
  // Members are built in the order declared here, so the recorder precedes the controls that use
  // it, and the controls and view precede the bot that uses both.
  replay::InputRecorder input_;
  replay::RecordedControls controls_;
  EngineView view_;
  MissionBot bot_;
  std::optional<EngineScreenView> screen_;
  std::optional<SkilledBot> skilled_;
  bool timedOut_ = false;
  Timeline timeline_;
  ProgressLine progress_;
  std::string scene_;
  std::vector<MissionRow> rows_;
  std::string failure_;  // why the run failed, for its closing line
  int total_ = 0;
  int done_ = 0;
  int mission_ = 0;
  int attempt_ = 1;
  double missionStart_ = 0;
};

}  // namespace

// Turns "3-5" into 3 and 5, and "7" into 7 and 7. It returns an error text, empty on success;
// first and last are written only then.
std::string parseMissionRange(const std::string& text, int& first, int& last) {
  // Accepts one or two digits, so stoi cannot overflow or meet a sign, and then a value from 1 to
  // 12: "07" is 7, while "0", "13" and "007" are refused.
  const auto number = [](const std::string& part, int& out) {
    if (part.empty() || part.size() > 2 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    out = std::stoi(part);
    return out >= 1 && out <= 12;
  };
  constexpr const char* kExpected = "expected A-B or A, missions from 1 to 12";
  // Splits at the first dash. "1-2-3" leaves "2-3" and "-5" leaves an empty part, and both fail
  // the digit test.
  const std::size_t dash = text.find('-');
  int a = 0, b = 0;
  if (dash == std::string::npos) {
    if (!number(text, a)) return kExpected;
    b = a;
  } else if (!number(text.substr(0, dash), a) || !number(text.substr(dash + 1), b)) {
    return kExpected;
  } else if (a > b) {
    return fmt::format("the first mission ({}) must not be after the last ({})", a, b);
  }
  first = a;
  last = b;
  return {};
}

namespace {

// Where a campaign's own data folder goes: the folder of temporary files the user named, else
// the machine's memory-backed one when it has one, since a folder thrown away at the campaign's
// end gains nothing from the disk's syncs (they were a tenth of a campaign's wall time).
std::filesystem::path throwawayFolderBase() {
  const char* named = std::getenv("TMPDIR");
  std::filesystem::path memory = "/dev/shm";
  // An empty TMPDIR counts as unset. The folder must allow both writing and entering, or the
  // ordinary temporary folder is used.
  if ((!named || !*named) && ::access(memory.c_str(), W_OK | X_OK) == 0) {
    std::error_code error;
    if (std::filesystem::is_directory(memory, error)) return memory;
  }
  return std::filesystem::temp_directory_path();
}

}  // namespace

// Owns everything a campaign needs and returns its exit status. Bad options are refused before any
// folder is made or global state touched.
int runCampaign(const CampaignOptions& options, std::ostream& out, std::ostream& errors,
                CampaignFigures* figures) {
  if (options.firstMission < 1 || options.lastMission > 12 ||
      options.firstMission > options.lastMission) {
    errors << "--missions must be a range within 1-12, such as 1-12 or 3-5\n";
    return kExitBadInput;
  }
  if (options.mount < 1 || options.mount > 3) {
    errors << "--mount must be 1, 2 or 3\n";
    return kExitBadInput;
  }
  std::filesystem::path dataDir;
  bool temporary = false;
  if (options.dataDir) {
    dataDir = *options.dataDir;
  } else {
    // mkdtemp replaces the six X characters in the string itself, so pattern holds the real folder
    // name afterwards.
    std::string pattern = (throwawayFolderBase() / "saddle-patrol-campaign-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      errors << "no temporary data folder could be made\n";
      return kExitBadInput;
    }
    dataDir = pattern;
    temporary = true;
  }
  // The game's diagnostic lines would bury the campaign's own; its errors are passed on.
  setLogEcho(false);
  ErrorRelay relay(errors);
  // Clears the registered static values before the engine exists, so a campaign run earlier in the
  // same process does not leak into this one.
  Registry::instance().resetStatics();
  int status = 1;
  {
    // The engine lives in an inner block so that it is gone, and with it its hold on the data
    // folder, before that folder is removed below.
    EngineConfig config;
    config.seed = options.seed;
    config.dataDir = dataDir;
    config.assetsDir = options.assetsDir;
    config.saveProgress = !options.noSave;
    Engine engine(config);
    // Takes the figures when the caller passed null, so Campaign can count without asking.
    CampaignFigures ignored;
    Campaign campaign(options, engine, out, errors, relay, figures ? *figures : ignored);
    relay.beforePrint([&campaign] { campaign.wipeProgress(); });
    status = campaign.run();
    engine.quit();
  }
  // Only a folder made by this function is deleted; one named in the options stays. A failed
  // removal does not change the status.
  if (temporary) {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
  return status;
}

}  // namespace sp::autopilot
