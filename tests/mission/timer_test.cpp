/*
 * Plays missions in the test engine and checks the countdown from three sides: the time left in
 * the timer, the text of its label and the level-fail flag. Missions 1 to 12 have start times of
 * their own. The tests that need a short countdown start mission 13 and call startTimer by hand.
 * Where a briefing freezes time it has to be dismissed first, or the countdown stands still.
 */
#include <gtest/gtest.h>

#include "mission/mission_fixture.h"
#include "mission/timer.h"
#include "platform/engine/ui.h"
#include "state/game_constants.h"

namespace sp::test {
namespace {

class TimerTest : public MissionTest {
 protected:
  Timer& timer() { return *object("Countdown").getComponent<Timer>(); }
  std::string label() { return object("CountdownLabel").getComponent<Text>()->text; }
};

TEST_F(TimerTest, StartTimesFollowTheMission) {
  const float expected[] = {80, 80, 80, 90, 120, 120, 120, 180, 180, 220, 250, 280};
  for (int m = 1; m <= 12; ++m) EXPECT_FLOAT_EQ(Timer::startTimeOf(m), expected[m - 1]) << m;
  EXPECT_FLOAT_EQ(Timer::startTimeOf(0), 300);
  EXPECT_FLOAT_EQ(Timer::startTimeOf(13), 300);
}

TEST_F(TimerTest, Mission4CountsDownFrom90AndFailsAtOneSecond) {
  startMission(4);
  EXPECT_EQ(label(), "1:30");
  dismissBriefing();
  engine().runSeconds(1);
  EXPECT_EQ(label(), "1:29");
  // With the second above, 88.9 s have gone and 1.1 s are left, which is not yet a failure. The
  // next 0.1 s reaches 1.0 and fails the level, while the label still reads 0:01.
  engine().runSeconds(87.9);
  EXPECT_EQ(label(), "0:01");
  EXPECT_FALSE(GameConstants::isLevelFail);
  engine().runSeconds(0.1);
  EXPECT_EQ(label(), "0:01");
  EXPECT_TRUE(GameConstants::isLevelFail);
  engine().runFrame();
  EXPECT_TRUE(shown("LevelFailPanel"));
}

TEST_F(TimerTest, SecondsNeverShowSixty) {
  startMission(13);
  // No frame runs before the label is read, so startTimer has to write it. Seconds are cut, not
  // rounded: 119.7 leaves 59.7 after the minute, which rounded would show as 1:60.
  timer().startTimer(119.7f + engine().deltaTime());
  EXPECT_EQ(label(), "1:59");
  timer().startTimer(75.4f + engine().deltaTime());
  EXPECT_EQ(label(), "1:15");
}

// The label is written only when a shown figure moves: text written over it in between must
// still give way to the countdown on its next frame.
TEST_F(TimerTest, ALabelWrittenOverShowsTheCountdownAgainNextFrame) {
  startMission(4);
  dismissBriefing();
  engine().runSeconds(1);
  EXPECT_EQ(label(), "1:29");
  object("CountdownLabel").getComponent<Text>()->text = "9:99";
  engine().runFrame();
  EXPECT_EQ(label(), "1:29");
}

TEST_F(TimerTest, FrozenTimeHoldsTheCountdown) {
  startMission(2);  // frozen behind the objective box
  engine().runSeconds(5);
  EXPECT_NEAR(timer().timeLeft, 80, 0.05f);
  dismissBriefing();
  engine().runSeconds(1);
  gpm().pauseGame();
  const float paused = timer().timeLeft;
  engine().runSeconds(5);
  EXPECT_FLOAT_EQ(timer().timeLeft, paused);
}

TEST_F(TimerTest, StopsBelowZeroAndShowsNoTime) {
  startMission(13);
  timer().startTimer(0.05f);
  engine().runFrames(2);  // the failed screen freezes time
  // With time running again the countdown can go on from the failing second to below zero, where
  // it has to stop.
  engine().setTimeScale(1);
  engine().runSeconds(0.2);
  EXPECT_TRUE(timer().stop);
  EXPECT_EQ(label(), "0:00");
  const float left = timer().timeLeft;
  engine().runSeconds(1);
  EXPECT_FLOAT_EQ(timer().timeLeft, left);
  EXPECT_EQ(engine().runningRoutines(timer()), 0);
}

TEST_F(TimerTest, AChaseMissionsHiddenCountdownNeverFails) {
  startMission(9);
  object("ChaseSlider").getComponent<Slider>()->setRange(0, 1000);
  object("ChaseSlider").getComponent<Slider>()->setValue(1000);
  // Longer than the 180 s mission 9 starts with, so a countdown able to fail would have done so.
  engine().runSeconds(200);
  EXPECT_FALSE(GameConstants::isLevelFail);
}

TEST_F(TimerTest, AMissingLabelIsReportedAndTheCountdownStillFails) {
  startMission(13);
  timer().text = {};
  timer().startTimer(2);
  // Leaves 0.9 s of the 2, past the failing second.
  engine().runSeconds(1.1);
  EXPECT_TRUE(logContains("Timer on \"Countdown\": text is not set"));
  EXPECT_TRUE(GameConstants::isLevelFail);
}

}  // namespace
}  // namespace sp::test
