/*
 * Tests a wall clock that follows the system until it is set, then runs on from that moment with
 * the engine's real time. Tests move real time by writing the field directly, so no test has to
 * wait.
 */
#include <gtest/gtest.h>

#include <date/date.h>

#include "platform/engine/time.h"
#include "platform/engine/wall_clock.h"

namespace sp::test {
namespace {

using namespace std::chrono_literals;

TEST(WallClock, FollowsTheSystemClockUntilSetThenRunsOnWithRealTime) {
  Time time;
  WallClock clock(time);
  const auto before = std::chrono::system_clock::now();
  clock.advance(48h);
  EXPECT_GE(clock.now(), before + 48h);
  // The hour of slack absorbs the time the test itself takes.
  EXPECT_LT(clock.now(), before + 49h);

  const WallClock::TimePoint christmasEve{date::sys_days{date::year{2026} / 12 / 24}};
  clock.set(christmasEve);
  time.realTime += 1.5;
  EXPECT_EQ(clock.now(), christmasEve + 1500ms);
  clock.advance(-2h);
  EXPECT_EQ(clock.now(), christmasEve - 2h + 1500ms);
}

TEST(WallClock, StopsAtTheEndsOfTheYearsItCanHold) {
  Time time;
  WallClock clock(time);
  clock.set(WallClock::kLatest - 1h);
  // A plain addition would overflow here, so the clock must stop at its limit instead.
  clock.advance(WallClock::Duration::max());
  EXPECT_EQ(clock.now(), WallClock::kLatest);
  clock.advance(WallClock::Duration::min());
  EXPECT_EQ(clock.now(), WallClock::kEarliest);
  time.realTime = 1e300;
  EXPECT_EQ(clock.now(), WallClock::kLatest);

  WallClock unset(time);
  unset.advance(WallClock::Duration::min());
  unset.advance(WallClock::Duration::min());
  EXPECT_EQ(unset.now(), WallClock::kEarliest);
}

TEST(WallClock, ASettingCarriesIntoAnotherClock) {
  Time first;
  WallClock clock(first);
  clock.set(WallClock::TimePoint{date::sys_days{date::year{2026} / 12 / 24}});
  first.realTime = 10;
  Time second;
  second.realTime = 3;
  WallClock next(second);
  next.restore(clock.setting());
  // The first clock stands 10 s past the set moment. The second must show the same although its
  // own real time is 3, so the setting cannot depend on the first engine's count.
  EXPECT_EQ(next.now(), clock.now());
  second.realTime = 4;
  EXPECT_EQ(next.now(), clock.now() + 1s);
}

}  // namespace
}  // namespace sp::test
