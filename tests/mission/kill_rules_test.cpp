/*
 * Checks which kill counts win a mission and what winning sets in motion. A table case starts a
 * mission, writes the count straight into the shared game constants and runs one frame, on which
 * the controller either schedules LevelComplete or does not. The other tests follow the counter
 * label, a chase meter that closes the way to a win, and the wait between the last kill and the
 * complete screen.
 */
#include <gtest/gtest.h>

#include "mission/mission_fixture.h"
#include "platform/engine/ui.h"
#include "platform/physics/rigid_body.h"
#include "state/game_constants.h"

namespace sp::test {
namespace {

struct KillCase {
  int mission;
  int kills;
  // True when LevelComplete is expected to be scheduled after one frame.
  bool fires;
  bool one, two, three;  // the controller's once-flags afterwards
};

void PrintTo(const KillCase& c, std::ostream* os) {
  *os << "mission " << c.mission << " with " << c.kills << " kills";
}

class KillRuleTest : public MissionTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillRuleTest, FiresTheCompletionSequenceOnlyAtItsCount) {
  const KillCase& c = GetParam();
  startMission(c.mission);
  dismissBriefing();
  GameConstants::enemyDeadCount = c.kills;
  // One frame is enough for the rule to see the count, and too short for the delayed LevelComplete
  // to run, so it can still be counted as pending.
  engine().runFrame();
  EXPECT_EQ(engine().pendingInvokes(gpm(), "LevelComplete"), c.fires ? 1 : 0);
  EXPECT_EQ(gpm().oneTimeCheckSet(), c.one);
  EXPECT_EQ(gpm().twoTimeCheckSet(), c.two);
  EXPECT_EQ(gpm().threeTimeCheckSet(), c.three);
  // The rider's body is made kinematic in the same frame that schedules the completion, and is
  // left alone otherwise.
  EXPECT_EQ(rider().getComponent<RigidBody>()->isKinematic, c.fires);
}

// Missions 1, 3, 7 and 9 do not complete even at 99 kills. The flags differ by mission: 2 sets
// only the first, 10 only the third, 11 the second and third. Mission 11 fires at 6 but not at 7,
// so its count is matched exactly.
INSTANTIATE_TEST_SUITE_P(
    PerMission, KillRuleTest,
    ::testing::Values(
        KillCase{1, 99, false, false, false, false}, KillCase{2, 1, false, false, false, false},
        KillCase{2, 2, true, true, false, false}, KillCase{3, 99, false, false, false, false},
        KillCase{4, 2, false, false, false, false}, KillCase{4, 3, true, true, false, false},
        KillCase{5, 1, true, true, true, false}, KillCase{6, 3, false, false, false, false},
        KillCase{6, 4, true, true, false, false}, KillCase{7, 99, false, false, false, false},
        KillCase{8, 4, false, false, false, false}, KillCase{8, 5, true, true, true, false},
        KillCase{9, 99, false, false, false, false}, KillCase{10, 5, false, false, false, false},
        KillCase{10, 7, true, false, false, true}, KillCase{11, 5, false, false, false, false},
        KillCase{11, 6, true, false, true, true}, KillCase{11, 7, false, false, false, false},
        KillCase{12, 7, false, false, false, false}, KillCase{12, 8, true, true, false, false}),
    [](const auto& info) {
      // Test names must be unique within the suite, so no two rows may share both mission and
      // kills.
      return "mission" + std::to_string(info.param.mission) + "kills" +
             std::to_string(info.param.kills);
    });

TEST_F(MissionTest, KillCounterShowsKillsOfTarget) {
  startMission(12);
  GameConstants::enemyDeadCount = 3;
  engine().runFrame();
  EXPECT_EQ(object("EnemyCounter").getComponent<Text>()->text, "3 / 8");
}

TEST_F(MissionTest, Mission11CannotBeWonOnceTheChaseMeterHasRunOut) {
  startMission(11);
  dismissBriefing();
  // At 0.47 a second a meter of 10 is empty after about 21.3 seconds; 11 / 0.47 runs about 23.4,
  // leaving a margin.
  engine().runSeconds(11 / 0.47);  // the meter starts at 10
  EXPECT_TRUE(gpm().twoTimeCheckSet());
  // Six kills would win mission 11, as the table shows, but the flag set by the empty meter now
  // blocks it.
  GameConstants::enemyDeadCount = 6;
  engine().runFrame();
  EXPECT_EQ(engine().pendingInvokes(gpm(), "LevelComplete"), 0);
}

TEST_F(MissionTest, CompletionSequencePaysAndOpensTheCompleteScreenTwoSecondsLater) {
  engine().store().setInt("unlockedLevels", 2);
  startMission(2);
  dismissBriefing();
  GameConstants::enemyDeadCount = 2;
  engine().runFrame();
  // Time keeps running during the wait, and the main canvas is hidden until the complete screen
  // opens.
  EXPECT_FLOAT_EQ(engine().timeScale(), 1);
  EXPECT_FALSE(gpm().mainCanvas->activeSelf());
  engine().runSeconds(1.9);
  EXPECT_FALSE(shown("LevelCompletePanel"));
  // 1.9 and 0.15 seconds add up to 2.05, so the two checks bracket the two-second delay.
  engine().runSeconds(0.15);
  EXPECT_TRUE(shown("LevelCompletePanel"));
  EXPECT_TRUE(gpm().mainCanvas->activeSelf());
  // 500 is the base value of mission 2, credited to the store and shown on the screen alike.
  EXPECT_EQ(coins(), 500);
  EXPECT_EQ(object("RewardedCoinsText").getComponent<Text>()->text, "500");
  EXPECT_EQ(GameConstants::activeLevel, 3);
  EXPECT_EQ(unlocked(), 3);
  EXPECT_TRUE(GameConstants::isLevelComplete);
  EXPECT_TRUE(engine().audioPaused());
  EXPECT_FLOAT_EQ(engine().timeScale(), 0);
}

// The enemy counter follows the kills, and text written over it gives way on the next frame.
TEST_F(MissionTest, TheEnemyCounterFollowsTheKills) {
  startMission(2);
  dismissBriefing();
  Text& counter = *object("EnemyCounter").getComponent<Text>();
  const std::string target = std::to_string(lm().enemiesPerLevel);
  engine().runFrame();
  EXPECT_EQ(counter.text, "0 / " + target);
  // The count has not changed, so the text can only return if the label is written again without a
  // new kill.
  counter.text = "written over";
  engine().runFrame();
  EXPECT_EQ(counter.text, "0 / " + target);
  GameConstants::enemyDeadCount = 1;
  engine().runFrame();
  EXPECT_EQ(counter.text, "1 / " + target);
}

}  // namespace
}  // namespace sp::test
