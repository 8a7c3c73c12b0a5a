/*
 * Tests the two halves of the daily reward: the text form in which a claim time is stored, and the
 * rule that turns the last claim and the present time into the next day, whether it is ready and
 * how long is left. The present time is passed in by the tests, so no result depends on the
 * machine's clock. Most of the cases stand in tables whose rows name the input in the failure
 * message.
 */
#include <gtest/gtest.h>

#include <date/date.h>

#include "platform/packages/reward_calendar.h"
#include "platform/packages/reward_time_text.h"

namespace sp::test {
namespace {

using namespace std::chrono_literals;
using Clock = WallClock;

// EXPECT_TRUE records a bad text but lets the function go on, so value_or supplies a time to
// return.
Clock::TimePoint at(const char* text) {
  auto time = parseRewardTime(text);
  EXPECT_TRUE(time) << text;
  return time.value_or(Clock::TimePoint{});
}

TEST(RewardTimeText, WritesSevenFractionalDigitsAndTheOffsetAndReadsThemBack) {
  // One tick of the clock's duration is 100 ns, the last of the seven digits, so writing a time
  // and reading it back loses nothing.
  const Clock::TimePoint claim = Clock::TimePoint{date::sys_days{date::year{2026} / 12 / 24}} + 9h +
                                 30min + Clock::Duration{1};
  EXPECT_EQ(formatRewardTime(claim), "2026-12-24T09:30:00.0000001+00:00");
  EXPECT_EQ(parseRewardTime(formatRewardTime(claim)), claim);
}

TEST(RewardTimeText, ReadsOnlyRealTimesInTheStoredForm) {
  const Clock::TimePoint nineThirty = at("2026-12-24T09:30:00.0000000+00:00");
  struct Case {
    const char* text;
    // Measured from 09:30 UTC, so texts with different offsets can be compared as moments: 04:00
    // at -05:30 is 09:30 UTC and gives 0h.
    std::optional<Clock::Duration> fromNineThirty;  // none: refused
  };
  const Case cases[] = {
      {"2026-12-24T09:30:00Z", 0h},
      {"2026-12-24T09:30:00.5+00:00", 500ms},
      {"2026-12-24T11:30:00.0000000+02:00", 0h},  // another time zone, the same moment
      {"2026-12-24T04:00:00.0000000-05:30", 0h},
      {"2026-12-24T09:30:00.00000001+00:00", {}},  // eight digits
      {"2026-12-24T09:30:00.+00:00", {}},
      {"2026-12-24T09:30:00", {}},  // no offset
      {"2026-12-24T09:30:00+0000", {}},
      {"2026-12-24T09:30:00+15:00", {}},
      {"2026-12-24T09:30:00+01:60", {}},
      {"2026-02-30T09:30:00+00:00", {}},
      {"2026-12-24T24:00:00+00:00", {}},
      {"2026-12-24T09:30:60+00:00", {}},
      {"2026-12-24 09:30:00+00:00", {}},
      {" 2026-12-24T09:30:00+00:00", {}},
      {"2026-12-24T09:30:00+00:00 ", {}},
      {"-2026-12-24T09:30:00+00:00", {}},
      {"0000-12-24T09:30:00+00:00", {}},
      {"0001-01-01T00:30:00+01:00", {}},  // before year 1 in UTC
      {"", {}},
      {"yesterday", {}},
  };
  for (const Case& c : cases) {
    const auto read = parseRewardTime(c.text);
    if (c.fromNineThirty) {
      // Has to be an ASSERT, as the next line dereferences the result.
      ASSERT_TRUE(read) << c.text;
      EXPECT_EQ(*read - nineThirty, *c.fromNineThirty) << c.text;
    } else {
      EXPECT_FALSE(read) << c.text;
    }
  }
}

TEST(RewardCalendar, DueTimesAndDaysFollowTheClock) {
  const Clock::TimePoint claim = at("2026-12-24T09:30:00.0000000+00:00");
  struct Case {
    const char* what;
    bool claimedBefore;
    int lastDay;
    Clock::Duration sinceClaim;
    bool ready;
    int day;
    Clock::Duration timeLeft;
  };
  // A claim is ready from 24 h on. The cycle goes on to the next day up to and including 48 h and
  // is back at day 1 by 49 h, as it is after day 7 or a stored day outside 1 to 7. A clock set
  // back lengthens the wait: at -1 h, 24 - (-1) gives 25 h.
  const Case cases[] = {
      {"first claim ever", false, 0, 0h, true, 1, 0h},
      {"23 h 59 min after a claim", true, 1, 23h + 59min, false, 2, 1min},
      {"24 h after a claim", true, 1, 24h, true, 2, 0h},
      {"47 h: the cycle goes on", true, 3, 47h, true, 4, 0h},
      {"48 h: the cycle goes on", true, 3, 48h, true, 4, 0h},
      {"49 h: the cycle restarts", true, 3, 49h, true, 1, 0h},
      {"after the last day", true, 7, 25h, true, 1, 0h},
      {"a day beyond the list", true, 12, 25h, true, 1, 0h},
      {"a damaged day", true, -4, 25h, true, 1, 0h},
      {"clock set back an hour", true, 2, -1h, false, 3, 25h},
      {"clock set back a week", true, 2, -168h, false, 3, 192h},
  };
  for (const Case& c : cases) {
    // No earlier claim is passed as nullopt; the 7 is the number of days in the cycle.
    const auto due = RewardCalendar::due(c.claimedBefore ? std::optional(claim) : std::nullopt,
                                         c.lastDay, 7, claim + c.sinceClaim);
    EXPECT_EQ(due.ready, c.ready) << c.what;
    EXPECT_EQ(due.day, c.day) << c.what;
    EXPECT_EQ(due.timeLeft, c.timeLeft) << c.what;
  }
}

// Part of a second counts as a whole one, so zero is not shown while time is left. Hours run past
// 24 without turning into days, and a negative time shows as zero.
TEST(RewardCalendar, CountdownRoundsUpToWholeSeconds) {
  EXPECT_EQ(formatTimeLeft(5h), "05:00:00");
  EXPECT_EQ(formatTimeLeft(30h + 2min + 200ms), "30:02:01");
  EXPECT_EQ(formatTimeLeft(Clock::Duration{1}), "00:00:01");
  EXPECT_EQ(formatTimeLeft(192h), "192:00:00");
  EXPECT_EQ(formatTimeLeft(-1h), "00:00:00");
}

}  // namespace
}  // namespace sp::test
