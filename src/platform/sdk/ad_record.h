#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/sdk/ad_simulation.h"

namespace sp {

// One step an ad network took, as a test or a script reads it back.
enum class AdStep {
  LoadRequested,
  Loaded,
  LoadFailed,
  Shown,
  ShowFailed,
  Closed,
  Skipped,  // a video closed before its end
  Rewarded,
  Destroyed,
};
inline constexpr std::size_t kAdStepCount = 9;
const char* toText(AdStep step);

// Everything one network was asked and what the player saw, in order.
class AdRecord {
 public:
  struct Entry {
    AdFormat format;
    AdStep step;
    std::string unit;  // ad unit or placement
    double realTime;
  };

  void add(AdFormat format, AdStep step, std::string unit, double realTime);
  int count(AdFormat format, AdStep step) const {
    return counts_[static_cast<std::size_t>(format)][static_cast<std::size_t>(step)];
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::array<std::array<int, kAdStepCount>, kAdFormatCount> counts_{};
};

}  // namespace sp
