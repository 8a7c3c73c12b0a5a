/*
 * Checks a crouching soldier by placing the player, delivering hits and stepping frames, then
 * reading his animator flags, gun, body, health and bar. A hit changes health and bar at once,
 * while death is settled on a later frame, so tests step between the two. The kill count and the
 * headshot mark are shared through GameConstants rather than held by the soldier.
 */
#include "combat_fixture.h"

namespace sp::test {
namespace {

using CrouchingSoldierTest = CombatTest;

TEST_F(CrouchingSoldierTest, RisesToShootWithinReachAndStaysDownBeyondIt) {
  auto s = crouching("Soldier", {0, 0, 0});
  auto* crouch = static_cast<EnemyAICrouch*>(s.soldier);
  // At 45 units he detects the player but holds fire, while at 30 he shoots, so the two placements
  // bracket his reach.
  placePlayer({0, 0, 45});
  steps(1);
  EXPECT_TRUE(crouch->playerDetected);
  EXPECT_TRUE(s.flag("playerDetected"));
  EXPECT_FALSE(s.flag("isClose"));
  EXPECT_FALSE(s.gun->shouldShow);
  EXPECT_FALSE(s.body->isKinematic);

  placePlayer({30, 0, 0});
  steps(1);
  EXPECT_TRUE(s.flag("isClose"));
  EXPECT_TRUE(s.gun->shouldShow);
  EXPECT_TRUE(s.body->isKinematic);
  EXPECT_GT(s.object->transform().forward().x, 0.999f);  // faces the player

  // He never leaves his spot, however far the player goes.
  placePlayer({900, 0, 0});
  // Detection does not lapse: he still has it at 900 units, though the close flag drops again.
  steps(30);
  EXPECT_EQ(s.object->transform().position(), glm::vec3(0));
  EXPECT_TRUE(crouch->playerDetected);
  EXPECT_FALSE(s.flag("isClose"));
  EXPECT_FALSE(s.agent->hasPath());
}

struct HitCase {
  int damage;
  bool dies;
};

TEST_F(CrouchingSoldierTest, HitLowersHisHealthAndADropToOneKillsNextFrame) {
  placePlayer({0, 0, 500});
  // Health left is 0, 1 and 2 in turn: 1 already kills, 2 is the lowest that survives.
  const HitCase cases[] = {{100, true}, {99, true}, {98, false}};
  int kills = 0;
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.damage);
    auto s = crouching(fmt::format("Soldier {}", c.damage), {0, 0, 0});
    auto* crouch = static_cast<EnemyAICrouch*>(s.soldier);
    steps(1);
    ASSERT_TRUE(deliverHit(*s.object, c.damage));
    EXPECT_EQ(crouch->currentHealth, 100 - c.damage);
    EXPECT_FLOAT_EQ(s.bar->value(), static_cast<float>(100 - c.damage));
    EXPECT_TRUE(s.bar->gameObject().activeSelf());
    EXPECT_TRUE(s.flag("isHit"));
    EXPECT_EQ(GameConstants::enemyDeadCount, kills);  // not by the hit itself
    steps(1);
    // The bool adds 0 or 1, so the expected total runs 1, 2, 2, and each death logs its own total,
    // EnemyDeath1 then EnemyDeath2.
    kills += c.dies;
    EXPECT_EQ(crouch->isDead, c.dies);
    EXPECT_EQ(GameConstants::enemyDeadCount, kills);
    if (c.dies) {
      EXPECT_EQ(countLines(fmt::format("EnemyDeath{}", kills)), 1);
    }
    s.object->setActive(false);
  }
}

TEST_F(CrouchingSoldierTest, LateDamageLowersHealthButNeverCountsAgain) {
  placePlayer({0, 0, 500});
  auto s = crouching("Soldier", {0, 0, 0});
  auto* crouch = static_cast<EnemyAICrouch*>(s.soldier);
  deliverHit(*s.object, 100);
  steps(2);
  ASSERT_TRUE(crouch->isDead);
  EXPECT_FALSE(s.receiver->enabled());  // a dead crouching soldier switches his receiver off
  EXPECT_FALSE(s.box->enabled());
  EXPECT_TRUE(s.body->isKinematic);
  // Called directly because the receiver is off by now. Health goes from 0 to -30 without a lower
  // limit.
  crouch->Damage(30);
  steps(30);
  EXPECT_EQ(crouch->currentHealth, -30);
  EXPECT_FLOAT_EQ(s.bar->value(), 0);  // the bar stops at its minimum
  EXPECT_EQ(GameConstants::enemyDeadCount, 1);
}

TEST_F(CrouchingSoldierTest, HitReactionEndsAfterHalfASecondAndTheNextFrameHoldsFireAgain) {
  auto s = crouching("Soldier", {0, 0, 0});
  placePlayer({0, 0, 40});  // out of reach: holds fire
  steps(1);
  s.soldier->Damage(10);
  EXPECT_TRUE(logContains("isHit"));
  EXPECT_EQ(engine().pendingInvokes(*s.soldier, "notHitted"), 1);
  // The loop gives up after one second of game time, so a callback that never comes fails the test
  // instead of hanging it.
  const double hitTime = engine().time().gameTime;
  while (!s.gun->shouldShow && engine().time().gameTime < hitTime + 1) steps(1);
  EXPECT_NEAR(engine().time().gameTime - hitTime, 0.5, 0.011);
  EXPECT_FALSE(s.flag("isHit"));
  steps(1);
  EXPECT_FALSE(s.gun->shouldShow);  // the next step holds fire again
}

TEST_F(CrouchingSoldierTest, HeadshotSkipsTheHitFlagAndMarksTheDeath) {
  placePlayer({0, 0, 500});
  auto s = crouching("Soldier", {0, 0, 0});
  // Must be set before Damage. The death on the next frame uses the mark up and resets it.
  GameConstants::isHeadshot = true;
  s.soldier->Damage(100);
  EXPECT_FALSE(s.flag("isHit"));
  EXPECT_FALSE(logContains("isHit"));
  EXPECT_EQ(engine().pendingInvokes(*s.soldier, "notHitted"), 1);
  steps(1);
  EXPECT_TRUE(s.flag("isHeadshot"));
  EXPECT_FALSE(s.flag("isDead"));
  EXPECT_FALSE(GameConstants::isHeadshot);
  EXPECT_EQ(GameConstants::enemyDeadCount, 1);
}

}  // namespace
}  // namespace sp::test
