#include "combat_fixture.h"

namespace sp::test {
namespace {

// The arena: a rider at the origin among a rifleman, a crouching soldier and a position
// changer, each wired as a template would be.
class ArenaTest : public EngineTest {
 protected:
  ArenaTest() {
    GameConstants::enemyDeadCount = 0;
    GameConstants::activeLevel = 1;  // a mission without a kill rule
    VirtualInput::reset();
    engine().setFrameTime(Time::kFixedStep);
    EXPECT_TRUE(engine().loadSceneNow("CombatArena"));
    rider = engine().findObject("Rider")->getComponent<RiderController>();
    manager = engine().findObjectOfType<GamePlayManager>();
  }
  ~ArenaTest() override { VirtualInput::reset(); }

  EnemySoldier* soldier(const char* name) {
    return engine().findObject(name, true)->getComponent<EnemySoldier>();
  }
  void runFor(double seconds) {
    const double until = engine().time().gameTime + seconds;
    while (engine().time().gameTime + 1e-6 < until && engine().timeScale() > 0) engine().runFrame();
  }

  RiderController* rider = nullptr;
  GamePlayManager* manager = nullptr;
};

TEST_F(ArenaTest, TheRiderFightsAllThreeKindsToTheEnd) {
  runFor(1.5);
  const char* names[] = {"Rifleman", "Crouched", "Mover"};
  for (const char* name : names) EXPECT_TRUE(soldier(name)->playerDetected) << name;
  EXPECT_LT(rider->currentHealth, 100);     // they have been shooting
  EXPECT_TRUE(VirtualInput::button("RT"));  // the aim rests on the crouching soldier

  // The rider's shots: 25 a hit, five a second, on each soldier in turn.
  for (const char* name : names) {
    EnemySoldier* target = soldier(name);
    for (int shot = 0; shot < 8 && !target->isDead; ++shot) {
      deliverHit(target->gameObject(), 25);
      runFor(0.2);
    }
    EXPECT_TRUE(target->isDead) << name;
  }
  EXPECT_EQ(GameConstants::enemyDeadCount, 3);
  runFor(2.5);
  for (const char* name : names) EXPECT_FALSE(soldier(name)->gameObject().activeSelf()) << name;
  EXPECT_FALSE(rider->isDead());
  EXPECT_FALSE(manager->missionFailed());
}

TEST_F(ArenaTest, TheirGunsKillAnIdleRiderAndFailTheMission) {
  rider->currentHealth = 6;
  runFor(30);
  EXPECT_TRUE(rider->isDead());
  EXPECT_LE(rider->currentHealth, 0);
  EXPECT_TRUE(manager->missionFailed());
  EXPECT_EQ(engine().timeScale(), 0);
  EXPECT_EQ(GameConstants::enemyDeadCount, 0);
}

}  // namespace
}  // namespace sp::test
