/*
 * Follows a soldier who fires in timed bouts and changes position between them while the player is
 * near, and who runs to a hiding place once when the player is far. The fixture builds him with
 * four spots before each test. Tests then advance game time and count log lines to see which
 * branch ran, or call changeState directly to check the counter and death without waiting for a
 * bout to end.
 */
#include <glm/geometric.hpp>

#include "combat_fixture.h"

namespace sp::test {
namespace {

class PositionChangerTest : public CombatTest {
 protected:
  // The spots lie at x = -10, -20, -30 and -40: three fighting positions, then the hiding place.
  // Tests put the player on +Z, so his forward vector tells whether he faces a spot or the player.
  PositionChangerTest() {
    s = changer("Changer", {0, 0, 0});
    c = static_cast<EnemyAIPOSChanger*>(s.soldier);
    for (int i = 0; i < 4; ++i) {
      GameObject& spot = engine().createObject(fmt::format("Spot {}", i));
      spot.transform().setPosition({-10.0f * (i + 1), 0, 0});
      spots[i] = &spot;
    }
    c->des1 = Handle<GameObject>(spots[0]);
    c->des2 = Handle<GameObject>(spots[1]);
    c->des3 = Handle<GameObject>(spots[2]);
    c->hide = Handle<GameObject>(spots[3]);
  }

  glm::vec3 spot(int i) const { return spots[i]->transform().position(); }

  SoldierParts s;
  EnemyAIPOSChanger* c = nullptr;
  GameObject* spots[4] = {};
};

TEST_F(PositionChangerTest, NearPlayerSeesFourSecondBoutsAndMovesThroughThePositions) {
  placePlayer({0, 0, 20});  // exactly 20 counts as near
  steps(1);
  const double start = engine().time().gameTime;
  EXPECT_EQ(countLines("checkState1"), 1);
  EXPECT_TRUE(s.flag("isClose"));
  EXPECT_TRUE(s.gun->shouldShow);
  EXPECT_FALSE(s.agent->enabled());
  EXPECT_TRUE(s.body->isKinematic);
  EXPECT_TRUE(c->boutInProgress());

  struct Move {
    const char* line;
    int spot;
    int counterAfter;
  };
  // The counter runs 1, 2, 0 and then 1 again, so the fourth move repeats the first. That is why
  // checkState2 is expected once before that move and twice after it.
  const Move moves[] = {
      {"checkState2", 0, 1}, {"checkState3", 1, 2}, {"checkState4", 2, 0}, {"checkState2", 0, 1}};
  double boutStart = start;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The checks at 3.95 s and 4.05 s bracket the end of a four-second bout: still firing at the
    // first, already on the way at the second.
    runUntil(boutStart + 3.95);
    EXPECT_EQ(countLines(moves[i].line), i == 3 ? 1 : 0);
    EXPECT_TRUE(s.gun->shouldShow);
    runUntil(boutStart + 4.05);
    EXPECT_EQ(countLines(moves[i].line), i == 3 ? 2 : 1);
    EXPECT_EQ(c->counter, moves[i].counterAfter);
    EXPECT_FALSE(s.gun->shouldShow);
    EXPECT_FALSE(s.flag("isClose"));
    EXPECT_TRUE(s.agent->enabled());
    EXPECT_EQ(s.agent->destination(), spot(moves[i].spot));
    EXPECT_FALSE(c->facingPlayer());
    runUntil(boutStart + 6.25);
    EXPECT_EQ(countLines("checkState1"), i + 1);
    // The bout may start again from the first frame after 6.3 s: a new bout on the spot.
    while (countLines("checkState1") == i + 1 && engine().time().gameTime < boutStart + 7) steps(1);
    EXPECT_NEAR(engine().time().gameTime - boutStart, 6.32, 0.011);
    // Taking the measured time keeps frame rounding from adding up. With a nominal 6.3 s per
    // round, about 0.02 s extra each time would put the fourth bout some 0.06 s off, beyond the
    // 0.05 s margins above.
    boutStart = engine().time().gameTime;
    EXPECT_TRUE(s.gun->shouldShow);
    EXPECT_FALSE(s.agent->enabled());
  }
}

TEST_F(PositionChangerTest, CounterBeyondTheThreePositionsAlwaysGoesToTheFirst) {
  // A counter past the table is still raised by one per call, 6, 7, 8, and is not wrapped back.
  c->counter = 5;
  placePlayer({0, 0, 10});
  for (int expected = 6; expected <= 8; ++expected) {
    c->changeState();
    EXPECT_EQ(c->counter, expected);
    EXPECT_EQ(s.agent->destination(), spot(0));
  }
  EXPECT_EQ(countLines("checkStateDefault"), 3);
}

TEST_F(PositionChangerTest, FarPlayerSendsHimToHideOnceThenHeStandsGuardWithoutFiring) {
  placePlayer({0, 0, 40});
  steps(1);
  EXPECT_EQ(countLines("check2"), 1);
  EXPECT_TRUE(c->hasRunToHide());
  EXPECT_TRUE(s.agent->enabled());
  EXPECT_EQ(s.agent->destination(), spot(3));
  EXPECT_FALSE(s.flag("isClose"));
  EXPECT_FALSE(s.gun->shouldShow);
  EXPECT_LT(s.object->transform().forward().x, -0.999f);  // turned to the hiding place

  // The run to hide ends on a delay, between about 2.25 and 2.35 s after it began. Then the agent
  // goes off and he turns to the player on +Z.
  runUntil(engine().time().gameTime + 2.25);
  EXPECT_EQ(countLines("check1"), 0);
  runUntil(engine().time().gameTime + 0.1);
  EXPECT_EQ(countLines("check1"), 1);
  EXPECT_TRUE(s.flag("isClose"));
  EXPECT_FALSE(s.agent->enabled());
  EXPECT_GT(s.object->transform().forward().z, 0.999f);

  runUntil(engine().time().gameTime + 5);
  EXPECT_EQ(countLines("check1"), 1);                           // the far reaction happened once
  EXPECT_EQ(countLines("check2"), engine().time().frameCount);  // on every far frame
  EXPECT_FALSE(s.gun->shouldShow);

  // Having hidden does not keep him out of the fight: a near player starts a bout on the next
  // frame.
  placePlayer({0, 0, 15});
  steps(1);
  EXPECT_EQ(countLines("checkState1"), 1);
  EXPECT_TRUE(s.gun->shouldShow);
}

TEST_F(PositionChangerTest, HitWhileFarAlertsButDoesNotFire) {
  placePlayer({0, 0, 300});
  auto fellow = changer("Fellow", {50, 0, 500});
  // The link is set one way only. The fellow, about 206 units from the player, is expected to be
  // alerted by the frame after the hit.
  c->enemyFellow = {Handle<GameObject>(fellow.object)};
  ASSERT_TRUE(deliverHit(*s.object, 30));
  EXPECT_EQ(c->currentHealth, 70);
  EXPECT_FLOAT_EQ(s.bar->value(), 70);
  EXPECT_TRUE(s.flag("isHit"));
  // The hit itself puts the rifle on the shooting anchor, before any frame has run.
  EXPECT_LT(
      glm::distance(s.rifle->transform().position(), s.shootingAnchor->transform().position()),
      1e-4f);
  steps(1);
  EXPECT_TRUE(c->playerDetected);
  EXPECT_TRUE(c->hasRunToHide());
  EXPECT_FALSE(s.gun->shouldShow);
  EXPECT_TRUE(fellow.soldier->playerDetected);
  runUntil(engine().time().gameTime + 0.5);
  EXPECT_FALSE(s.flag("isHit"));
  EXPECT_FALSE(s.gun->shouldShow);  // his notHitted does not touch the gun
}

TEST_F(PositionChangerTest, DiesFromTheBarOrFromHitPointsAtAPositionChange) {
  placePlayer({0, 0, 10});
  steps(1);
  c->currentHealth = 1;  // the bar still reads 100
  c->changeState();
  EXPECT_TRUE(c->isDead);
  EXPECT_TRUE(s.flag("isDead"));
  EXPECT_FALSE(s.agent->enabled());
  EXPECT_EQ(GameConstants::enemyDeadCount, 1);
  EXPECT_TRUE(logContains("EnemyDeath1"));
  // Both ways to die are tried again on a dead soldier, a position change and an emptied bar, and
  // neither may raise the count past 1.
  c->changeState();
  s.bar->setValue(0);
  steps(5);
  EXPECT_EQ(GameConstants::enemyDeadCount, 1);
  EXPECT_FALSE(s.receiver->enabled());
  runUntil(engine().time().gameTime + 2.3);
  EXPECT_FALSE(s.object->activeSelf());
}

}  // namespace
}  // namespace sp::test
