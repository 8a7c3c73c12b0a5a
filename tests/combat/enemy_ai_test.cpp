/*
 * Checks the standing soldier, EnemyAI, from first notice to removal of the body. In each step he
 * measures the distance to the player, takes up chasing or shooting, passes an alert to his
 * fellows and dies if his health bar is low enough. Effects of a hit show at once, but detection
 * and death wait for his next step, so the tests count steps with care. Tests of alerts and death
 * often keep the player 500 units away, where distance alone does not trigger detection.
 */
#include <glm/geometric.hpp>

#include "combat_fixture.h"

namespace sp::test {
namespace {

using StandingSoldierTest = CombatTest;

struct RangeCase {
  float distance;
  bool detected;
  bool shooting;
};

// Detection reaches to 50 and shooting to 30, both included; the cases stand on each limit and a
// hundredth beyond it.
TEST_F(StandingSoldierTest, DetectionAndShootingDistancesAreInclusive) {
  const RangeCase cases[] = {
      {50.0f, true, false}, {50.01f, false, false}, {30.0f, true, true}, {30.01f, true, false}};
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.distance);
    auto s = standing(fmt::format("Soldier {}", c.distance), {0, 0, 1000});
    placePlayer({0, 0, 1000 + c.distance});
    steps(1);
    EXPECT_EQ(s.soldier->playerDetected, c.detected);
    EXPECT_EQ(s.flag("playerDetected"), c.detected);
    // Near 1050 neighbouring floats lie about 0.00012 apart, so the player's place can be off by
    // 0.00006. The tolerance is just wide enough for that.
    EXPECT_NEAR(s.soldier->distance, c.distance, 1e-4f);
    if (!c.detected) {
      EXPECT_FALSE(s.patrol->stopped());
      EXPECT_FALSE(s.gun->shouldShow);
    } else {
      EXPECT_TRUE(s.patrol->stopped());
      EXPECT_EQ(s.flag("isClose"), c.shooting);
      EXPECT_EQ(s.gun->shouldShow, c.shooting);
      // A shooting soldier stands still: the agent is switched off and the body made kinematic.
      // While he chases, both are the other way round.
      EXPECT_EQ(s.agent->enabled(), !c.shooting);
      EXPECT_EQ(s.body->isKinematic, c.shooting);
      const glm::vec3 anchor =
          (c.shooting ? s.shootingAnchor : s.runAnchor)->transform().position();
      EXPECT_LT(glm::distance(s.rifle->transform().position(), anchor), 1e-4f);
      // He faces the player.
      EXPECT_GT(s.object->transform().forward().z, 0.999f);
    }
    // Takes this soldier out before the next case builds another on the same spot.
    s.object->setActive(false);
  }
}

TEST_F(StandingSoldierTest, DetectedSoldierKeepsChasingAFarPlayer) {
  auto s = standing("Soldier", {0, 0, 0});
  placePlayer({0, 0, 40});
  steps(1);
  // Far outside the detection range of 50. Once raised, playerDetected stays up, and the agent's
  // destination moves along with the player.
  placePlayer({300, 0, 0});
  steps(10);
  EXPECT_TRUE(s.soldier->playerDetected);
  EXPECT_TRUE(s.agent->enabled());
  EXPECT_TRUE(s.agent->hasPath());
  EXPECT_EQ(s.agent->destination(), glm::vec3(300, 0, 0));
  EXPECT_FALSE(s.flag("isClose"));
  EXPECT_FALSE(s.gun->shouldShow);
}

TEST_F(StandingSoldierTest, HitOnUnawareSoldierAlertsHimAndThenHisFellows) {
  placePlayer({0, 0, 500});
  // Built in reverse so each soldier steps before the one that alerts him.
  auto third = standing("Third", {20, 0, 0});
  auto second = standing("Second", {10, 0, 0});
  auto first = standing("First", {0, 0, 0});
  // Fellows are linked one way only, from first to second to third, so the alert has a single
  // path.
  first.soldier->enemyFellow = {Handle<GameObject>(second.object)};
  second.soldier->enemyFellow = {Handle<GameObject>(third.object)};
  steps(1);
  ASSERT_FALSE(first.soldier->playerDetected);

  // The hit lowers the bar, shows it and stops the patrol straight away. Detection and the call to
  // the fellows wait for the next step.
  ASSERT_TRUE(deliverHit(*first.object, 30));
  EXPECT_TRUE(first.patrol->stopped());  // at once
  EXPECT_TRUE(first.bar->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(first.bar->value(), 70);
  EXPECT_EQ(first.hitSound->playCount(), 1);
  EXPECT_FALSE(first.soldier->playerDetected);

  // The order is third, second, first. Second has already stepped when first alerts him, so third
  // hears nothing yet.
  steps(1);
  EXPECT_TRUE(first.soldier->playerDetected);
  EXPECT_TRUE(first.flag("playerDetected"));
  EXPECT_TRUE(second.receiver->fellowEnemies);
  EXPECT_TRUE(second.soldier->playerDetected);
  EXPECT_TRUE(second.flag("playerDetected"));
  EXPECT_FALSE(third.soldier->playerDetected);

  // Now second steps as an alerted soldier and tells third, who had his turn earlier in the same
  // step. Each link of the chain thus costs one step.
  steps(1);
  EXPECT_TRUE(second.soldier->alertsFellows());
  EXPECT_TRUE(third.soldier->playerDetected);
  EXPECT_FALSE(third.patrol->stopped());  // told, but he has not stepped since
  steps(1);
  EXPECT_TRUE(third.patrol->stopped());
  EXPECT_TRUE(third.agent->hasPath());
  EXPECT_FALSE(anyError());
}

struct DeathCase {
  float barValue;
  bool dies;
};

TEST_F(StandingSoldierTest, BarAtOneOrBelowKills) {
  placePlayer({0, 0, 500});
  // The limit is 1, not 0: a bar at 1 kills and one at 1.01 does not. The kill count runs on
  // through the cases as 1, 1, 2, 2.
  const DeathCase cases[] = {{1.0f, true}, {1.01f, false}, {0.0f, true}, {100.0f, false}};
  int expectedKills = 0;
  for (const DeathCase& c : cases) {
    SCOPED_TRACE(c.barValue);
    auto s = standing(fmt::format("Soldier {}", c.barValue), {0, 0, 0});
    s.bar->setValue(c.barValue);
    steps(1);
    expectedKills += c.dies;
    EXPECT_EQ(s.soldier->isDead, c.dies);
    EXPECT_EQ(s.flag("isDead"), c.dies);
    EXPECT_EQ(GameConstants::enemyDeadCount, expectedKills);
    s.object->setActive(false);
  }
}

TEST_F(StandingSoldierTest, DeathRunsOnceAndTheBodyGoesAfterTwoPointTwoSeconds) {
  placePlayer({0, 0, 20});
  auto fellow = standing("Fellow", {0, 0, -400});
  auto s = standing("Soldier", {0, 0, 0});
  s.soldier->enemyFellow = {Handle<GameObject>(fellow.object)};
  steps(1);
  // Makes sure the gun is firing before the death, or its silence afterwards would prove nothing.
  ASSERT_TRUE(s.gun->shouldShow);
  // The bar starts hidden, so it has to be shown first for its hiding at death to be noticed.
  s.bar->gameObject().setActive(true);
  s.bar->setValue(0);
  // The death happens in the step that follows, so its time is one fixed step ahead of the present
  // one.
  const double deathTime = engine().time().gameTime + Time::kFixedStep;
  steps(1);

  EXPECT_TRUE(s.soldier->isDead);
  EXPECT_TRUE(s.soldier->oneTimeCheck);
  EXPECT_TRUE(s.flag("isDead"));
  EXPECT_FALSE(s.flag("isHeadshot"));
  EXPECT_FALSE(s.gun->shouldShow);
  EXPECT_FALSE(s.bar->gameObject().activeSelf());
  EXPECT_FALSE(s.box->enabled());
  EXPECT_FALSE(s.patrol->enabled());
  EXPECT_FALSE(s.agent->enabled());
  EXPECT_TRUE(s.body->isKinematic);
  EXPECT_EQ(s.deathSound->playCount(), 1);
  EXPECT_EQ(GameConstants::enemyDeadCount, 1);
  EXPECT_TRUE(logContains("EnemyDeath : 1"));

  // Late hits and a bar that stays low count nothing more; he keeps alerting his fellow.
  fellow.receiver->fellowEnemies = false;
  deliverHit(*s.object, 10);
  // The body goes after 2.2 seconds. Checking at 2.1 and 2.25 brackets that without depending on
  // the exact frame.
  runUntil(deathTime + 2.1);
  EXPECT_TRUE(s.object->activeSelf());
  // The flag was cleared after the death, so only a later step of the dead soldier can have raised
  // it again.
  EXPECT_TRUE(fellow.receiver->fellowEnemies);
  EXPECT_FALSE(s.gun->shouldShow);
  runUntil(deathTime + 2.25);
  EXPECT_FALSE(s.object->activeSelf());
  EXPECT_EQ(GameConstants::enemyDeadCount, 1);
  EXPECT_EQ(countLines("EnemyDeath : 1"), 1);
}

TEST_F(StandingSoldierTest, HeadshotDeathUsesItsOwnFlagAndLogLine) {
  placePlayer({0, 0, 500});
  GameConstants::enemyDeadCount = 4;
  // A shared flag that the dying soldier uses up: it picks the headshot animation and is lowered
  // again, so the next death does not inherit it.
  GameConstants::isHeadshot = true;
  auto s = standing("Soldier", {0, 0, 0});
  s.bar->setValue(0);
  steps(1);
  EXPECT_TRUE(s.flag("isHeadshot"));
  EXPECT_FALSE(s.flag("isDead"));
  EXPECT_FALSE(GameConstants::isHeadshot);
  // Starting from 4, this death is the fifth. The line has no colon, unlike the one for an
  // ordinary death.
  EXPECT_TRUE(logContains("EnemyDeath5"));
  EXPECT_EQ(engine().pendingInvokes(*s.soldier, "headShotText"), 1);
  // Lets time pass with the delayed call queued and expects no error from it.
  runUntil(engine().time().gameTime + 2.1);
  EXPECT_FALSE(anyError());
}

TEST_F(StandingSoldierTest, MutualFellowsAlertEachOtherWithoutHarm) {
  placePlayer({0, 0, 500});
  auto a = standing("A", {0, 0, 0});
  auto b = standing("B", {5, 0, 0});
  a.soldier->enemyFellow = {Handle<GameObject>(b.object)};
  b.soldier->enemyFellow = {Handle<GameObject>(a.object)};
  // One call starts a loop in which each soldier alerts the other. Repeated alerts must settle
  // with the flags up and neither recurse nor do damage.
  a.soldier->alert();
  steps(20);
  for (const SoldierParts* s : {&a, &b}) {
    EXPECT_TRUE(s->soldier->playerDetected);
    EXPECT_TRUE(s->soldier->alertsFellows());
    EXPECT_TRUE(s->receiver->fellowEnemies);
    EXPECT_TRUE(s->agent->hasPath());
    EXPECT_FALSE(s->soldier->isDead);
  }
  EXPECT_FALSE(anyError());
}

TEST_F(StandingSoldierTest, NotHittedClearsTheHitFlagAndLetsTheGunFire) {
  auto s = standing("Soldier", {0, 0, 0});
  s.animator->setBool("isHit", true);
  // The cast holds because standing() built an EnemyAI. No step runs, so the call itself must
  // clear the flag and start the gun, even with no player detected.
  static_cast<EnemyAI*>(s.soldier)->notHitted();
  EXPECT_FALSE(s.flag("isHit"));
  EXPECT_TRUE(s.gun->shouldShow);
}

TEST_F(StandingSoldierTest, BadSceneDataIsLoggedAndSkipped) {
  // Within shooting range, so the soldier needs the shooting anchor that is taken away below.
  placePlayer({0, 0, 10});
  auto good = standing("Good", {0, 0, -300});
  auto s = standing("Soldier", {0, 0, 0});
  GameObject& bare = engine().createObject("Bare");
  s.soldier->enemyFellow = {Handle<GameObject>(&bare), Handle<GameObject>(),
                            Handle<GameObject>(good.object)};
  static_cast<EnemyAI*>(s.soldier)->shooting = {};
  s.soldier->alert();
  steps(3);
  // He is 310 units from the player, beyond his own detection range, so only the alert can have
  // reached him.
  EXPECT_TRUE(good.soldier->playerDetected);  // the fellows after a bad entry still hear him
  EXPECT_TRUE(logContains("fellow 0 (\"Bare\") has no ColliderDetection"));
  EXPECT_TRUE(logContains("fellow 1 is missing"));
  EXPECT_TRUE(logContains("no shooting anchor"));
  // Three steps but a single line: the missing anchor is reported once and not again in each step.
  EXPECT_EQ(countLines("Enemy \"Soldier\": no shooting anchor; the rifle stays where it is"), 1);
  EXPECT_TRUE(s.gun->shouldShow);  // the rest of the step ran
}

}  // namespace
}  // namespace sp::test
