#include "platform/packages/reward_calendar.h"

#include <fmt/format.h>

namespace sp {

RewardCalendar::Due RewardCalendar::due(std::optional<WallClock::TimePoint> lastClaim, int lastDay,
                                        int days, WallClock::TimePoint now) {
  Due result;
  if (!lastClaim) {
    result.ready = true;
    return result;
  }
  // A stored day outside the cycle (the list was shortened, or the value is damaged) restarts it.
  const bool inCycle = lastDay >= 1 && lastDay < days;
  const int following = inCycle ? lastDay + 1 : 1;
  // Both times lie within years 1 to 9999, so their difference cannot overflow.
  const WallClock::Duration since = now - *lastClaim;
  if (since < kWait) {
    result.day = following;
    result.timeLeft = kWait - since;
    return result;
  }
  result.ready = true;
  result.day = since > kCycleKept ? 1 : following;
  return result;
}

std::string formatTimeLeft(WallClock::Duration left) {
  using std::chrono::seconds;
  if (left < WallClock::Duration::zero()) left = WallClock::Duration::zero();
  const auto total = std::chrono::ceil<seconds>(left).count();
  return fmt::format("{:02}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
}

}  // namespace sp
