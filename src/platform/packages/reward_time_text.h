#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/wall_clock.h"

namespace sp {

// Date-time texts as the daily-reward calendar stores them: ISO 8601 with seven fractional digits
// and the UTC offset, "2026-12-24T09:30:00.0000000+00:00".
std::string formatRewardTime(WallClock::TimePoint utc);

// Reads such a text back as a UTC time. Accepted: "YYYY-MM-DDTHH:MM:SS", an optional fraction
// of 1 to 7 digits, then "Z" or an offset "+HH:MM" / "-HH:MM" of at most 14 hours; years 1 to
// 9999. Anything else (a real date only: no 30 February, no hour 24) gives nothing.
std::optional<WallClock::TimePoint> parseRewardTime(std::string_view text);

}  // namespace sp
