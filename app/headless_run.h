#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sp {

struct HeadlessOptions {
  double seconds = 30;
  std::optional<long long> frames;
  std::uint64_t seed = 0;
  std::optional<std::string> dataDir;
  double frameTime = 1.0 / 60.0;
};

// Starts the game at its first scene and runs frames, printing the log; quits at the end.
int runHeadless(const HeadlessOptions& options);

}  // namespace sp
