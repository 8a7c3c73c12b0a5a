#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/replay/checkpoint.h"
#include "app/replay/input_event.h"
#include "platform/engine/wall_clock.h"
#include "platform/store/key_value_store.h"

namespace sp::replay {

inline constexpr int kReplayVersion = 2;
// Version 1 files have no checkpoints; they still replay, checked by their final hash alone.
inline constexpr int kOldestReplayVersion = 1;
// A longer run is refused: at 60 frames a second this is more than two weeks of play.
inline constexpr std::int64_t kMaxFrames = 100'000'000;
// The real seconds a headless frame may advance.
inline constexpr double kMinFrameTime = 1e-4;
inline constexpr double kMaxFrameTime = 10;

using StoredValue = KeyValueStore::Value;

// What shapes a run besides the player's input: the device and the game's settings as the run
// began.
struct ReplayHeader {
  std::string source = "headless";  // headless, campaign or window
  std::uint64_t seed = 0;
  double frameTime = 1.0 / 60.0;
  bool offline = false;
  // Fault settings of the simulated ad networks, each as the words after --ads.
  std::vector<std::vector<std::string>> adFaults;
  std::string firstScene = "Boot";
  WallClock::TimePoint clock{};  // the device's date and time when the run began (UTC)
  // The saved progress the run began with, and the ad-consent answer remembered on the device.
  std::map<std::string, StoredValue> store;
  std::optional<std::string> consent;
  // Facts about the run for the reader (the campaign's missions, mount), not replayed.
  nlohmann::json about = nlohmann::json::object();
};

struct Replay {
  ReplayHeader header;
  std::vector<InputEvent> events;       // in the order they were fed, frames never going back
  std::vector<Checkpoint> checkpoints;  // in the order they were taken
  std::int64_t frames = 0;              // frames the run lasted
  std::uint64_t hash = 0;               // the state hash it ended with
};

void writeReplay(const Replay& replay, std::ostream& out);

// Reads a replay written by writeReplay. A file that is not one, is damaged or cut short gives
// an error naming the line ("line 7: ..."), and no replay.
struct ReadResult {
  std::optional<Replay> replay;
  std::string error;
};
ReadResult readReplay(std::istream& in);

}  // namespace sp::replay
