#pragma once

#include <optional>
#include <string>

#include "platform/engine/wall_clock.h"

namespace sp {

// When the next daily reward is due and which day of the cycle it is.
//   - The first claim ever is day 1 and due at once.
//   - A reward is due 24 hours after the last claim.
//   - The day after the last one claimed follows; after the last day of the cycle, day 1.
//   - A claim more than 48 hours after the last one restarts the cycle at day 1.
//   - A clock earlier than the last claim makes nothing due: the wait counts from the claim.
struct RewardCalendar {
  static constexpr std::chrono::hours kWait{24};
  static constexpr std::chrono::hours kCycleKept{48};

  struct Due {
    int day = 1;                      // 1-based day of the next reward
    bool ready = false;               // claimable now
    WallClock::Duration timeLeft{0};  // until it is claimable; 0 when ready
  };

  // lastClaim: the time of the last claim (none before the first); lastDay: the day then claimed;
  // days: the length of the cycle (at least 1).
  static Due due(std::optional<WallClock::TimePoint> lastClaim, int lastDay, int days,
                 WallClock::TimePoint now);
};

// Time left as the countdown shows it: whole seconds rounded up, "HH:MM:SS" (hours beyond 99
// keep all their digits): 5 h -> "05:00:00", 30 h 2 min 0.2 s -> "30:02:01".
std::string formatTimeLeft(WallClock::Duration left);

}  // namespace sp
