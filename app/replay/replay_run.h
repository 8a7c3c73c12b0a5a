#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/checkpoint.h"
#include "app/replay/input_recorder.h"
#include "app/replay/replay_file.h"

namespace sp {
class Engine;
}

namespace sp::replay {

// Records one run into a replay file. Made on a fresh engine before its first scene loads, with
// the settings the run was started with (source, seed, frame time, connection, ad faults, first
// scene); it takes the rest of the header from the engine: the saved progress, the consent
// answer and the device's clock, which it pins to its reading so that the clock runs on with the
// game's own time and a replay sees the same dates. From then on it keeps every input fed
// through `input`.
class Recording {
 public:
  Recording(Engine& engine, InputRecorder& input, ReplayHeader settings);
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // Writes the replay of the run so far, ending in `hash` (the state hash now). Returns an error
  // text, empty on success; the file is replaced only once it is whole.
  std::string save(const std::filesystem::path& file, std::uint64_t hash) const;
  const ReplayHeader& header() const { return header_; }

 private:
  // At the end of each frame: a checkpoint when one is due.
  void frameEnded();

  Engine& engine_;
  InputRecorder& input_;
  ReplayHeader header_;
  CheckpointSchedule schedule_;
  std::vector<Checkpoint> checkpoints_;
};

struct PlayOptions {
  std::filesystem::path assetsDir;  // empty: the engine's default
  bool echoLog = false;             // print the game's diagnostic lines
  // Called after every frame (a window draws it there); returning false stops the replay early.
  std::function<bool(Engine&)> afterFrame;
};

// The first checkpoint at which a replay went elsewhere than the recorded run.
struct Divergence {
  Checkpoint recorded;
  std::vector<std::string> parts;  // what differs (differingParts)
};

struct PlayResult {
  std::string error;       // why the replay could not be played (nothing else is set then)
  std::uint64_t hash = 0;  // the final state hash, when it played to its end
  std::int64_t frames = 0;
  // Set when a checkpoint differed; the replay stopped there.
  std::optional<Divergence> divergence;
  // Inputs the replayed game did not take as the recorded one had (a widget gone or refusing).
  std::vector<std::string> divergences;
};

// Plays a replay headless from a fresh process state and a fresh data folder holding the
// recorded progress, feeding each input before the frame it was fed before, and returns the
// state hash it ends with; it stops at the first recorded checkpoint that the replay does not
// reach alike.
PlayResult playReplay(const Replay& replay, const PlayOptions& options);

// `saddle-patrol replay FILE`: 0 when the replay ends in its recorded hash, 1 when it goes
// elsewhere (naming the first checkpoint that differs) or ends elsewhere, 2 when the file cannot
// be read or played.
int runReplay(const std::filesystem::path& file, const PlayOptions& options, std::ostream& out);

}  // namespace sp::replay
