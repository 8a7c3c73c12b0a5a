/*
 * Records a run, and plays one back to see whether it comes out the same. While recording, a hook
 * at the end of a frame takes the checkpoints, and saving joins them with the recorder's inputs
 * and the state the run began with. Playback restores that state in a temporary data folder,
 * starts a new engine over it and alternates between feeding inputs and running a frame. It stops
 * at the first checkpoint that differs; without one, the final state hash decides.
 */
#include "app/replay/replay_run.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <system_error>
#include <utility>

#include "app/ad_faults.h"
#include "app/game_start.h"
#include "app/replay/checkpoint.h"
#include "app/replay/state_hash.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/sdk/consent_controller.h"
#include "platform/store/key_value_store.h"

namespace sp::replay {
namespace {

constexpr std::size_t kMaxDivergences = 20;

std::optional<std::string> readConsent(const std::filesystem::path& dataDir) {
  // No file means no answer, while an empty file is an empty answer; the header keeps the two
  // apart.
  std::ifstream in(dataDir / ConsentController::kConsentFile, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh data folder holding the recorded progress; removed with the object.
class ReplayData {
 public:
  ~ReplayData() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  std::string prepare(const ReplayHeader& header) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "saddle-patrol-replay-XXXXXX").string();
    // mkdtemp writes the name it chose over the X letters, so pattern holds the real folder
    // afterwards. dir_ is set at once so that the destructor removes the folder even when a later
    // step fails.
    if (!mkdtemp(pattern.data())) return "no temporary data folder could be made";
    dir_ = pattern;
    {
      // The block ends this store before playReplay builds an engine over the same folder.
      KeyValueStore store(dir_);
      for (const auto& [key, value] : header.store) {
        if (const int* i = std::get_if<int>(&value)) store.setInt(key, *i);
        if (const float* f = std::get_if<float>(&value)) store.setFloat(key, *f);
        if (const auto* s = std::get_if<std::string>(&value)) store.setString(key, *s);
      }
      if (!store.save() || !store.flush())
        return "the recorded progress could not be saved into the data folder";
    }
    if (header.consent) {
      std::ofstream out(dir_ / ConsentController::kConsentFile, std::ios::binary);
      out << *header.consent;
      if (!out) return "the recorded consent answer could not be written";
    }
    return {};
  }

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Tells the recording of an engine's run that a frame has ended, however the frames are run.
class FrameEndWatch : public EngineSystem {
 public:
  explicit FrameEndWatch(Engine& /*engine*/) {}
  std::function<void()> afterFrame;
  void frameEnd() override {
    if (afterFrame) afterFrame();
  }
};

}  // namespace

// Has to be made before the first frame runs: store and consent are copied here as the starting
// state, and save writes the engine's whole frame count, which playback counts from a new engine.
// The clock, store and consent in settings are replaced by the engine's own.
Recording::Recording(Engine& engine, InputRecorder& input, ReplayHeader settings)
    : engine_(engine), input_(input), header_(std::move(settings)) {
  // The hook holds this object's address, so the object must stay in place until its destructor
  // clears the hook, and the engine must outlive it.
  engine.system<FrameEndWatch>().afterFrame = [this] { frameEnded(); };
  WallClock& clock = engine.wallClock();
  header_.clock = clock.now();
  clock.set(header_.clock);
  header_.store.clear();
  for (const auto& [key, value] : engine.store().entries()) header_.store.emplace(key, value);
  header_.consent = readConsent(engine.dataDir());
  input_.startRecording();
}

Recording::~Recording() {
  engine_.system<FrameEndWatch>().afterFrame = nullptr;
}

void Recording::frameEnded() {
  const Time& time = engine_.time();
  if (!schedule_.due(time)) return;
  checkpoints_.push_back(takeCheckpoint(engine_));
  schedule_.taken(time);
}

// Writes a neighbouring file first, "run.txt.part" for "run.txt", and renames it over the target,
// so a failed write leaves an earlier replay as it was.
std::string Recording::save(const std::filesystem::path& file, std::uint64_t hash) const {
  Replay replay;
  replay.header = header_;
  replay.events = input_.events();
  replay.checkpoints = checkpoints_;
  replay.frames = engine_.time().frameCount;
  replay.hash = hash;
  std::filesystem::path partial = file;
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (out) writeReplay(replay, out);
    // Flushing before the test brings out errors still held back by the buffer. A file that did
    // not open skips the writing and fails the same test.
    out.flush();
    if (!out) return fmt::format("the replay {} could not be written", file.string());
  }
  std::error_code error;
  std::filesystem::rename(partial, file, error);
  if (error)
    return fmt::format("the replay {} could not be written: {}", file.string(), error.message());
  return {};
}

PlayResult playReplay(const Replay& replay, const PlayOptions& options) {
  PlayResult result;
  const ReplayHeader& header = replay.header;
  setLogEcho(options.echoLog);
  clearLog();
  // Declared before the engine and so destroyed after it: the folder outlasts the engine that uses
  // it.
  ReplayData data;
  if (auto error = data.prepare(header); !error.empty()) {
    result.error = error;
    return result;
  }
  // As in a new process: static state at its initial values.
  Registry::instance().resetStatics();
  EngineConfig config;
  config.assetsDir = options.assetsDir;
  config.dataDir = data.dir();
  config.seed = header.seed;
  config.frameTime = header.frameTime;
  config.internetReachable = !header.offline;
  Engine engine(config);
  for (const auto& fault : header.adFaults)
    if (auto error = applyAdFault(fault, adSimulation(engine)); !error.empty()) {
      result.error = fmt::format("line 1: ads \"{}\": {}", fmt::join(fault, " "), error);
      return result;
    }
  engine.wallClock().set(header.clock);
  if (!launchGame(engine, header.firstScene)) {
    result.error = fmt::format("the first scene \"{}\" could not be loaded", header.firstScene);
    return result;
  }
  std::size_t next = 0;
  // next only moves forward, so an input is fed once however often this is called. A refused input
  // is noted up to the cap and the run goes on.
  const auto feedUpTo = [&](std::int64_t frame) {
    for (; next < replay.events.size() && replay.events[next].frame <= frame; ++next) {
      const InputEvent& event = replay.events[next];
      const std::string refused = applyInput(engine, event);
      if (!refused.empty() && result.divergences.size() < kMaxDivergences)
        result.divergences.push_back(
            fmt::format("frame {}: {}{}{}: {}", event.frame, kindText(event.kind),
                        event.name.empty() ? "" : " ", event.name, refused));
    }
  };
  std::size_t nextCheckpoint = 0;
  // Compares the checkpoints recorded after this frame; false at the first that differs.
  const auto sameAsRecorded = [&] {
    for (; nextCheckpoint < replay.checkpoints.size() &&
           replay.checkpoints[nextCheckpoint].frame <= engine.time().frameCount;
         ++nextCheckpoint) {
      const Checkpoint& recorded = replay.checkpoints[nextCheckpoint];
      auto parts = differingParts(recorded, takeCheckpoint(engine));
      if (parts.empty()) continue;
      result.divergence = Divergence{recorded, std::move(parts)};
      return false;
    }
    return true;
  };
  bool stopped = false;
  // An input numbered N goes in once N frames have run and before the next one. In a run of 3
  // frames the loop feeds inputs 0, 1 and 2, and those numbered 3 follow after it.
  while (engine.time().frameCount < replay.frames && !stopped) {
    feedUpTo(engine.time().frameCount);
    engine.runFrame();
    // Checkpoints are compared before the next inputs go in, matching their order in the file.
    stopped = !sameAsRecorded() || (options.afterFrame && !options.afterFrame(engine));
  }
  if (!stopped) feedUpTo(replay.frames);  // what was fed after the last frame, before the end
  result.frames = engine.time().frameCount;
  // Taken before quit, so it describes the state play ended in. A run that afterFrame stopped is
  // hashed at the frame it reached.
  if (!result.divergence) result.hash = stateHash(engine);
  engine.quit();
  return result;
}

// Returns 0 when the final hashes agree, 1 when the run came out differently, and 2 when the
// replay could not be read or played.
int runReplay(const std::filesystem::path& file, const PlayOptions& options, std::ostream& out) {
  std::error_code ec;
  // Asked first because on Linux opening a folder as a stream can succeed and fail only on
  // reading.
  if (std::filesystem::is_directory(file, ec)) {
    out << fmt::format("{}: is a folder, not a replay file (one written by --record)\n",
                       file.string());
    return 2;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    out << fmt::format("{}: cannot be opened: {}\n", file.string(), std::strerror(errno));
    return 2;
  }
  const ReadResult read = readReplay(in);
  if (!read.replay) {
    out << fmt::format("{}: {}\n", file.string(), read.error);
    return 2;
  }
  const Replay& replay = *read.replay;
  const PlayResult played = playReplay(replay, options);
  if (!played.error.empty()) {
    out << fmt::format("{}: {}\n", file.string(), played.error);
    return 2;
  }
  // Refused inputs are printed but do not decide the exit code by themselves.
  for (const std::string& divergence : played.divergences)
    out << fmt::format("{}: not as recorded: {}\n", file.string(), divergence);
  // Has to come before the hash comparison, as playReplay computes no hash for such a run.
  if (const auto& divergence = played.divergence) {
    const Checkpoint& at = divergence->recorded;
    out << fmt::format("{}: goes elsewhere at frame {} (game time {:.3f} s, scene \"{}\"): {}\n",
                       file.string(), at.frame, at.gameTime, at.scene,
                       fmt::join(divergence->parts, ", "));
    return 1;
  }
  const bool same = played.hash == replay.hash;
  out << fmt::format("{}: {} frames, final state hash {:016x}, recorded {:016x}: {}\n",
                     file.string(), played.frames, played.hash, replay.hash,
                     same ? "the same" : "different");
  return same ? 0 : 1;
}

}  // namespace sp::replay
