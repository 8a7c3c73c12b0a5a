/*
 * Checks how a mission ends and what follows: winning, losing, pausing, restarting, leaving for a
 * menu, rewards and the recorded events. A test starts a mission, drives it through calls on
 * GamePlayManager or by writing GameConstants, steps the engine by frames or seconds, then reads
 * panels, coins and the active mission. GameConstants is shared static state, so a flag written
 * there takes effect when a later frame runs. Tests of play itself dismiss the objective box
 * first, because delayed calls count game time and stand still at time scale 0.
 */
#include <gtest/gtest.h>
#include <ostream>

#include "mission/mission_fixture.h"
#include "platform/engine/audio.h"
#include "platform/engine/ui.h"
#include "platform/packages/rider_controller.h"
#include "platform/sdk/analytics_recorder.h"
#include "services/ad_service.h"
#include "state/game_constants.h"

namespace sp::test {
namespace {

// One row of the unlock rule. A stored 0 counts like 1: completing mission 1 from it leaves 2
// unlocked.
struct UnlockCase {
  int mission;
  int storedUnlocked;
  int nextMission;
  int unlockedAfter;
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const UnlockCase& c, std::ostream* out) {
  *out << "mission " << c.mission << ", unlocked " << c.storedUnlocked;
}

class UnlockTest : public MissionTest, public ::testing::WithParamInterface<UnlockCase> {};

// The active mission moves on by one in each row, while the stored unlock rises only if the
// mission played was the highest one. With 2 stored, mission 2 raises it to 3; with 5 stored it
// stays 5. Mission 12 moves both to 13, one more than the scene has mission roots.
TEST_P(UnlockTest, CompletionAdvancesAndRaisesTheUnlockOnlyFromTheHighest) {
  const UnlockCase& c = GetParam();
  engine().store().setInt("unlockedLevels", c.storedUnlocked);
  startMission(c.mission);
  gpm().LevelComplete();
  EXPECT_EQ(GameConstants::activeLevel, c.nextMission);
  EXPECT_EQ(unlocked(), c.unlockedAfter);
}

INSTANTIATE_TEST_SUITE_P(Missions, UnlockTest,
                         ::testing::Values(UnlockCase{2, 2, 3, 3},  // the highest unlocked
                                           UnlockCase{2, 5, 3, 5},  // an earlier mission
                                           UnlockCase{1, 0, 2, 2},  // key never written
                                           UnlockCase{12, 12, 13, 13}));

// The scene holds twelve mission roots, so after this one there is none to go on to or skip to.
TEST_F(MissionTest, Mission12HidesNextAndSkip) {
  startMission(12);
  EXPECT_FALSE(shown("NextBtn"));
  EXPECT_FALSE(shown("SkipBtn"));
}

// Mission 4 pays 900. A second completion that got through would pay again and push the active
// mission past 5.
TEST_F(MissionTest, AMissionIsPaidAndAdvancedOnce) {
  startMission(4);
  gpm().LevelComplete();
  gpm().LevelComplete();  // a second goal, hold zone or obstacle
  EXPECT_EQ(coins(), 900);
  EXPECT_EQ(GameConstants::activeLevel, 5);
  // A raised failure no longer opens the failed screen.
  GameConstants::isLevelFail = true;
  // The frame lets the manager see the raised flag; the direct GameOver call below then tries the
  // other way into a failure.
  engine().runFrame();
  gpm().GameOver();
  EXPECT_FALSE(shown("LevelFailPanel"));
  EXPECT_TRUE(shown("LevelCompletePanel"));
}

// Six kills win mission 10 when play is still open. Here the screen is already up, so the rule
// must not queue another LevelComplete, and the 2100 coins are paid a single time.
TEST_F(MissionTest, AKillRuleAfterAGoalDoesNothing) {
  startMission(10);
  dismissBriefing();
  gpm().LevelComplete();
  GameConstants::enemyDeadCount = 6;
  engine().runFrame();
  EXPECT_EQ(engine().pendingInvokes(gpm(), "LevelComplete"), 0);
  EXPECT_FLOAT_EQ(engine().timeScale(), 0);
  EXPECT_EQ(coins(), 2100);
}

// The outcome that comes first holds: after a failure LevelComplete pays nothing, leaves the
// active mission at 3 and opens no panel.
TEST_F(MissionTest, AFailedMissionCannotBeCompleted) {
  startMission(3);
  dismissBriefing();
  GameConstants::isLevelFail = true;
  engine().runFrame();
  EXPECT_TRUE(shown("LevelFailPanel"));
  gpm().LevelComplete();
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(GameConstants::activeLevel, 3);
  EXPECT_FALSE(shown("LevelCompletePanel"));
}

TEST_F(MissionTest, RaisedFailureOpensTheFailedScreenOnTheNextFrameOnce) {
  startMission(2);
  dismissBriefing();
  // Raising the flag is a request. The panel, the audio pause and the frozen time come when the
  // manager reads it in the next frame.
  GameConstants::isLevelFail = true;
  engine().runFrame();
  EXPECT_TRUE(shown("LevelFailPanel"));
  EXPECT_TRUE(engine().audioPaused());
  EXPECT_FLOAT_EQ(engine().timeScale(), 0);
  EXPECT_TRUE(gpm().oneTimeCheckSet());
  // After a failure mission 2 can no longer be won by kills.
  GameConstants::enemyDeadCount = 2;
  // A won kill rule would show up as a pending LevelComplete, so the invoke queue is checked
  // rather than the panel, which would open later.
  engine().runFrame();
  EXPECT_EQ(engine().pendingInvokes(gpm(), "LevelComplete"), 0);
}

TEST_F(MissionTest, TheRidersDeathLosesTheMission) {
  startMission(6);
  dismissBriefing();
  // No failure flag is raised here: the manager has to notice the empty health by itself during
  // the frame.
  rider().getComponent<RiderController>()->currentHealth = 0;
  engine().runFrame();
  EXPECT_TRUE(gpm().missionFailed());
  EXPECT_TRUE(shown("LevelFailPanel"));
}

// Once a kill rule has fired the mission is won: the rider's death, a raised failure or a water
// volume in the two seconds before the complete screen no longer loses it.
TEST_F(MissionTest, AWonMissionCannotBeLostBeforeItsCompleteScreen) {
  for (const int mission : {6, 10}) {
    SCOPED_TRACE(mission);
    startMission(mission);
    dismissBriefing();
    // Mission 6 is won at 4 kills and mission 10 at 6. The count needs a frame of its own before
    // the losing conditions are set, or both would be seen together and the win would not have
    // come first.
    GameConstants::enemyDeadCount = mission == 6 ? 4 : 6;
    engine().runFrame();
    rider().getComponent<RiderController>()->currentHealth = 0;  // a gangster still shooting
    GameConstants::isLevelFail = true;                           // the countdown at 1 s
    engine().runFrame();
    EXPECT_FALSE(shown("LevelFailPanel"));
    // Steps just past the two seconds while both losing conditions stay set, so they are refused
    // over the whole wait and not for one frame.
    engine().runSeconds(2.1);
    EXPECT_TRUE(gpm().missionComplete());
    EXPECT_TRUE(shown("LevelCompletePanel"));
    EXPECT_FALSE(shown("LevelFailPanel"));
  }
}

TEST_F(MissionTest, ALostChaseFailsThreeSecondsAfterTheMeterRunsOut) {
  startMission(7);  // drains 0.3 per second from 10
  dismissBriefing();
  // 10 / 0.3 is about 33.3 s, and the extra 0.1 s steps over the end. The wait has then begun but
  // the panel is closed. It is still closed about 2.9 s into the wait and open at about 3.2 s.
  engine().runSeconds(10 / 0.3 + 0.1);
  EXPECT_TRUE(gpm().twoTimeCheckSet());
  EXPECT_FALSE(shown("LevelFailPanel"));
  engine().runSeconds(2.8);
  EXPECT_FALSE(shown("LevelFailPanel"));
  engine().runSeconds(0.3);
  EXPECT_TRUE(shown("LevelFailPanel"));
}

TEST_F(MissionTest, AChaseCompletedBeforeTheEndIsNotFailed) {
  startMission(3);
  dismissBriefing();
  // The meter is empty after 10 s, so a failure is already waiting when the mission is completed.
  engine().runSeconds(10 + 0.1);  // drain 1 per second, from the scene
  gpm().LevelComplete();
  // Completion leaves the time scale at 0, where the waiting failure would never come due and the
  // test would prove nothing. With time running, 3.5 s passes its three-second delay.
  engine().setTimeScale(1);  // even with time running behind the screen
  engine().runSeconds(3.5);
  EXPECT_FALSE(GameConstants::isLevelFail);
  EXPECT_FALSE(shown("LevelFailPanel"));
}

TEST_F(MissionTest, PauseFreezesAndResumeKeepsPauseCheckFor04Seconds) {
  startMission(8);
  dismissBriefing();
  gpm().pauseGame();
  EXPECT_TRUE(shown("PausePanel"));
  EXPECT_TRUE(GameConstants::pauseCheck);
  EXPECT_TRUE(engine().audioPaused());
  EXPECT_FLOAT_EQ(engine().timeScale(), 0);
  engine().runSeconds(2);  // frozen: nothing runs out
  EXPECT_TRUE(GameConstants::pauseCheck);
  gpm().resumeGame();
  EXPECT_FALSE(shown("PausePanel"));
  EXPECT_FALSE(engine().audioPaused());
  // The delay starts at resumeGame and counts game time: 0.35 s is short of 0.4 s, and 0.45 s in
  // total is past it.
  engine().runSeconds(0.35);
  EXPECT_TRUE(GameConstants::pauseCheck);
  engine().runSeconds(0.1);
  EXPECT_FALSE(GameConstants::pauseCheck);
}

// Completing mission 5 makes 6 active, so missionAfter tells whether a restart steps back. The
// plain restart returns to 5, the one with an ad stays on 6, and after a failure 5 was never left.
struct RestartCase {
  const char* name;
  bool complete;
  bool withAd;
  int missionAfter;
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const RestartCase& c, std::ostream* out) {
  *out << c.name;
}

class RestartTest : public MissionTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartTest, ReloadsTheSceneWithTheRightMission) {
  startMission(5);
  if (GetParam().complete)
    gpm().LevelComplete();
  else
    gpm().GameOver();
  if (GetParam().withAd)
    gpm().restartGameWithAd();
  else
    gpm().restartGame();
  // The time scale must be back at 1 as soon as the call returns. The mission root is checked
  // after the frame, which brings in the reloaded scene.
  EXPECT_FLOAT_EQ(engine().timeScale(), 1);
  engine().runFrame();
  EXPECT_EQ(GameConstants::activeLevel, GetParam().missionAfter);
  EXPECT_TRUE(object("Mission" + std::to_string(GetParam().missionAfter)).activeSelf());
  EXPECT_FALSE(gpm().missionOver());
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, RestartTest,
                         ::testing::Values(RestartCase{"afterCompletion", true, false, 5},
                                           RestartCase{"afterFailure", false, false, 5},
                                           RestartCase{"withAdAfterCompletion", true, true, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionTest, RestartPressedTwiceStepsBackOnce) {
  startMission(5);
  gpm().LevelComplete();
  // The first press takes the active mission from 6 back to 5. The second comes before any frame
  // has reloaded the scene and must not take it to 4.
  gpm().restartGame();
  gpm().restartGame();
  EXPECT_EQ(GameConstants::activeLevel, 5);
}

// op is the method's name, because the test calls it through callOp; scene is the name expected in
// the load request.
struct LeaveCase {
  const char* op;
  const char* scene;
  bool buttonSound;
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const LeaveCase& c, std::ostream* out) {
  *out << c.op;
}

class LeaveTest : public MissionTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, ShowsTheLoadingPanelThenTheAdThenLoads) {
  startMission(2);
  // Starting from a pause means the operation has to set time running again, or its delayed calls
  // would never come.
  gpm().pauseGame();
  // Counted after pauseGame, so that the difference holds just the sounds of the operation itself.
  const int soundsBefore = gpm().BtnSound->playCount();
  ASSERT_TRUE(callOp(gpm().type(), &gpm(), GetParam().op, Value()).empty());
  EXPECT_TRUE(shown("LoadingPanel"));
  EXPECT_FLOAT_EQ(engine().timeScale(), 1);
  EXPECT_EQ(gpm().BtnSound->playCount() - soundsBefore, GetParam().buttonSound ? 1 : 0);
  EXPECT_EQ(engine().pendingInvokes(gpm(), "ShowAd"), 1);
  // At 1.55 s the ad call has left the queue and the mission scene is still active. The load is
  // asked for by 3.05 s in total.
  engine().runSeconds(1.55);
  EXPECT_EQ(engine().pendingInvokes(gpm(), "ShowAd"), 0);
  EXPECT_EQ(engine().activeSceneName(), kScene);
  engine().runSeconds(1.5);
  // The test assets hold no menu scenes: the load is asked for and refused.
  EXPECT_TRUE(logContains(fmt::format("Scene \"{}\" not loaded", GetParam().scene)) ||
              engine().activeSceneName() == GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Operations, LeaveTest,
                         ::testing::Values(LeaveCase{"toMainMenu", "MainMenu", true},
                                           LeaveCase{"toMainMenuWithAd", "MainMenu", true},
                                           LeaveCase{"gotoLevelSelection", "LevelSelection", true},
                                           LeaveCase{"gotoVehicleSelection", "VehicleSelection",
                                                     true}),
                         [](const auto& info) { return std::string(info.param.op); });

TEST_F(MissionTest, ContinueAfterCompletionLoadsTheNextMission) {
  startMission(2);
  gpm().LevelComplete();
  // LevelComplete has already moved the active mission from 2 to 3, so continuing must not add
  // another step. Unlike the leaving operations it plays no button sound.
  gpm().continueBtn();
  EXPECT_EQ(gpm().BtnSound->playCount(), 0);
  EXPECT_EQ(GameConstants::activeLevel, 3);
  engine().runSeconds(3.05);
  EXPECT_TRUE(logContains("Scene \"GamePlay\" not loaded"));
}

TEST_F(MissionTest, RatePromptComesOnEverySecondCompletionUntilRated) {
  std::vector<bool> prompts;
  // The count of completions outlives each scene load: the first and third show no prompt, the
  // second and fourth do.
  for (int i = 0; i < 4; ++i) {
    startMission(1);
    gpm().LevelComplete();
    prompts.push_back(shown("RateUsPanel"));
  }
  EXPECT_EQ(prompts, (std::vector<bool>{false, true, false, true}));
  gpm().RateUs();
  EXPECT_FALSE(shown("RateUsPanel"));
  EXPECT_EQ(engine().store().getInt("rateUs", 0), 1);
  EXPECT_EQ(engine().app().openedUrls().size(), 1u);
  // Two more rounds are needed because the fifth completion would not prompt anyway. The sixth
  // would, if the stored answer were ignored.
  for (int i = 0; i < 2; ++i) {
    startMission(1);
    gpm().LevelComplete();
    EXPECT_FALSE(shown("RateUsPanel"));
  }
}

TEST_F(MissionTest, ConfirmAndCompletePanelsSwap) {
  startMission(2);
  // The failure decides which panel the confirm panel replaces and gives back. It also freezes
  // time, which is why the scale of 1 at the end is worth checking.
  gpm().GameOver();
  gpm().toggleConfirmPanel(true);
  EXPECT_FALSE(shown("LevelFailPanel"));
  EXPECT_TRUE(shown("ConfirmPanel"));
  EXPECT_FALSE(gpm().updateCheck);
  gpm().toggleConfirmPanel(false);
  EXPECT_TRUE(shown("LevelFailPanel"));
  EXPECT_FALSE(shown("ConfirmPanel"));
  gpm().toggleComplatePanel(true);
  EXPECT_TRUE(shown("LevelCompletePanel"));
  gpm().toggleComplatePanel(false);
  EXPECT_FALSE(shown("LevelCompletePanel"));
  EXPECT_FLOAT_EQ(engine().timeScale(), 1);
}

TEST_F(MissionTest, DoubleRewardPaysTheBaseValueAgain) {
  startMission(6);
  gpm().LevelComplete();
  // testReward reads this number to choose what to pay, so it is set first. Mission 6 pays 1300,
  // and 2 pays the same again: 2600.
  GameConstants::activeReward = 2;
  gpm().testReward();
  EXPECT_FALSE(shown("DoubleBtn"));
  EXPECT_EQ(object("RewardedCoinsText").getComponent<Text>()->text, "2600");
  EXPECT_EQ(coins(), 2600);
}

TEST_F(MissionTest, CoinsStopAtTheLargestAmount) {
  // 2147483000 plus the 1300 of mission 6 is 653 more than an int can hold. The sum must stop at
  // the limit and not wrap to a negative amount.
  engine().store().setInt("currency", 2147483000);
  startMission(6);
  gpm().LevelComplete();
  EXPECT_EQ(coins(), 2147483647);
}

TEST_F(MissionTest, SkipRewardUnlocksAndLoadsTheNextMissionWithoutCoins) {
  engine().store().setInt("unlockedLevels", 4);
  startMission(4);
  gpm().GameOver();
  // Reward 1 skips the mission. From a failed mission 4 with 4 unlocked, both the active mission
  // and the unlock become 5.
  GameConstants::activeReward = 1;
  gpm().testReward();
  EXPECT_EQ(GameConstants::activeLevel, 5);
  EXPECT_EQ(unlocked(), 5);
  EXPECT_EQ(coins(), 0);
  EXPECT_TRUE(shown("LoadingPanel"));
  engine().runSeconds(3.05);
  EXPECT_TRUE(logContains("Scene \"GamePlay\" not loaded"));
}

// An ad manager whose rewarded video either pays or cannot be shown.
class FakeAds : public AdService {
 public:
  // Chooses the callback: success when true, fail when false.
  bool fills = true;
  int requests = 0;
  void showInterstitial() override {}
  void ShowAppOpenAd() override {}
  void showBigBanner() override {}
  void hideBigBanner() override {}
  void RemoveBanner() override {}
  void ShowRewardedAd(std::function<void()> success, std::function<void()> fail) override {
    // The callback runs before the call returns, so a test can check the result without a frame.
    // Requests count whether they pay or not.
    ++requests;
    (fills ? success : fail)();
  }
};

TEST_F(MissionTest, RewardedVideoGoesToTheAdManagerAndDoesNothingWithoutOne) {
  startMission(6);
  gpm().LevelComplete();
  // With no ad manager the wanted reward is remembered, but nothing is paid and the button stays.
  gpm().showConsoliRewardedAd(2);
  EXPECT_EQ(GameConstants::activeReward, 2);
  EXPECT_EQ(coins(), 1300);
  EXPECT_TRUE(shown("DoubleBtn"));

  FakeAds ads;
  // The lookup refers to a local object, so it has to be cleared before the test returns.
  setAdServiceLookup([&ads]() -> AdService* { return &ads; });
  gpm().showConsoliRewardedAd(2);
  EXPECT_EQ(coins(), 2600);
  ads.fills = false;
  // The completion had already made mission 7 active, so an unpaid skip must leave it there and
  // explain itself in the text.
  gpm().showConsoliRewardedAd(1);
  EXPECT_EQ(GameConstants::activeLevel, 7);
  EXPECT_EQ(object("RewardText").getComponent<Text>()->text,
            "No Reward or No internet at the Moment");
  setAdServiceLookup(nullptr);
  // The very first request was made without a manager and never reached this one.
  EXPECT_EQ(ads.requests, 2);
}

TEST_F(MissionTest, UnknownRewardOnlyLogsAndFailedVideoExplains) {
  startMission(4);
  // 1 skips a mission and 2 doubles the coins; 7 falls through to the default branch, which leaves
  // the mission as it is.
  GameConstants::activeReward = 7;
  gpm().testReward();
  EXPECT_TRUE(logContains("Rwarded Video Default"));
  EXPECT_EQ(GameConstants::activeLevel, 4);
  gpm().failure();
  EXPECT_EQ(object("RewardText").getComponent<Text>()->text,
            "No Reward or No internet at the Moment");
}

TEST_F(MissionTest, MusicIsTurnedDown) {
  startMission(1);
  EXPECT_FLOAT_EQ(object("Music").getComponent<AudioSource>()->volume, 0.03f);
}

// event is the full name of the expected design event: 20 s counts as more than zero minutes, and
// 130 s, or 2 min 10 s, as more than two.
struct MinutesCase {
  double seconds;
  const char* event;
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const MinutesCase& c, std::ostream* out) {
  *out << c.seconds << " s, " << c.event;
}

class MinutesTest : public MissionTest, public ::testing::WithParamInterface<MinutesCase> {};

TEST_P(MinutesTest, QuittingRecordsTheMinutesPlayed) {
  startMission(1);
  dismissBriefing();
  object("Countdown").setActive(false);  // no failure to stop the clock
  engine().runSeconds(GetParam().seconds);
  // Quitting is what triggers the record, so it has to follow the time played.
  engine().quit();
  EXPECT_TRUE(logContains("min: "));
  EXPECT_TRUE(analytics().hasDesignEvent(GetParam().event)) << GetParam().event;
}

INSTANTIATE_TEST_SUITE_P(
    Buckets, MinutesTest,
    ::testing::Values(MinutesCase{20, "GamePlay:MinutesPlayed:GreaterThanZero:1"},
                      MinutesCase{130, "GamePlay:MinutesPlayed:GreaterThanTwo:1"}));

TEST_F(MissionTest, TheMissionIsRecordedFromStartToEnd) {
  startMission(5);
  EXPECT_TRUE(analytics().hasProgression(ProgressionStatus::Start, "LevelStart", "LevelNO", 5));
  gpm().LevelComplete();
  // Recorded as the mission just completed, although the next one is already active.
  EXPECT_TRUE(
      analytics().hasProgression(ProgressionStatus::Complete, "LevelComplete", "LevelNO", 5));
  // The failure needs a fresh mission, since a completed one can no longer be lost.
  startMission(7);
  gpm().GameOver();
  EXPECT_TRUE(analytics().hasProgression(ProgressionStatus::Fail, "LevelFail", "LevelNO", 7));
  GameConstants::activeReward = 1;
  gpm().testReward();
  EXPECT_TRUE(analytics().hasDesignEvent("RewardedVideo:skipLevel:1"));
}

}  // namespace
}  // namespace sp::test
