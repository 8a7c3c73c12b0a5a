/*
 * Names ad steps and logs them: add() bumps the counter for the format and step, then appends an
 * entry, so count() needs no search through the list.
 */
#include "platform/sdk/ad_record.h"

namespace sp {

const char* toText(AdStep step) {
  static constexpr std::array<const char*, kAdStepCount> kNames = {
      "load requested", "loaded",  "load failed", "shown",    "show failed",
      "closed",         "skipped", "rewarded",    "destroyed"};
  return kNames[static_cast<std::size_t>(step)];
}

void AdRecord::add(AdFormat format, AdStep step, std::string unit, double realTime) {
  auto& counter = counts_[static_cast<std::size_t>(format)][static_cast<std::size_t>(step)];
  // Stops at INT32_MAX, because overflowing a signed int is undefined.
  if (counter < INT32_MAX) ++counter;
  entries_.push_back({format, step, std::move(unit), realTime});
}

}  // namespace sp
