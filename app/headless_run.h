#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sp {

struct HeadlessOptions {
  double seconds = 30;
  std::optional<long long> frames;
  std::uint64_t seed = 0;
  std::optional<std::string> dataDir;
  double frameTime = 1.0 / 60.0;
  bool offline = false;  // the device has no internet connection
  // Fault settings of the simulated ad networks, each as the words after `ads` in a script.
  std::vector<std::vector<std::string>> adFaults;
  // Where to write a replay of the run (docs/replays.md); none: no replay.
  std::optional<std::string> record;
};

// Starts the game at its first scene and runs frames, printing the log; quits at the end. An
// ad fault that cannot be read is reported and the run does not start (exit status 2).
int runHeadless(const HeadlessOptions& options);

}  // namespace sp
