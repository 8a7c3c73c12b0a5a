#include "combat_fixture.h"

namespace sp::test {
namespace {

// The arena: a rider at the origin among a rifleman, a crouching soldier and a position
// changer, each wired as a template would be.
class ArenaTest : public EngineTest {
 protected:
  ArenaTest() {
    engine().setFrameTime(Time::kFixedStep);
    EXPECT_TRUE(engine().loadSceneNow("CombatArena"));
    rider = engine().findObject("Rider")->getComponent<RiderController>();
    manager = engine().findObjectOfType<GamePlayManager>();
  }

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
  GameObject* aim = engine().findObject("Aim");
  runFor(1.5);
  const char* names[] = {"Crouched", "Rifleman", "Mover"};
  for (const char* name : names) EXPECT_TRUE(soldier(name)->playerDetected) << name;
  EXPECT_LT(rider->currentHealth, 100);  // they have been shooting
  EXPECT_TRUE(VirtualInput::of(engine()).button(
      "RT"));  // the aim rests on the crouching soldier: auto-fire

  // The player turns the aim on each soldier in turn; he holds the shoot button himself for the
  // rifleman and the position changer, who do not trigger the automatic fire.
  int kills = 0;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EnemySoldier* target = soldier(name);
    VirtualInput::of(engine()).releaseButton("RT");
    const bool autoFire = std::string(name) == "Crouched";
    const double giveUp = engine().time().gameTime + 5;
    while (!target->isDead && engine().time().gameTime < giveUp) {
      aim->transform().lookAt(target->transform().position());
      if (!autoFire) VirtualInput::of(engine()).pressButton("RT");
      engine().runFrame();
    }
    EXPECT_TRUE(target->isDead);
    EXPECT_EQ(GameConstants::enemyDeadCount, ++kills);
  }
  VirtualInput::of(engine()).releaseButton("RT");
  runFor(2.5);
  for (const char* name : names) EXPECT_FALSE(soldier(name)->gameObject().activeSelf()) << name;
  EXPECT_EQ(GameConstants::enemyDeadCount, 3);
  EXPECT_FALSE(rider->isDead());
  EXPECT_FALSE(manager->missionFailed());
}

TEST_F(ArenaTest, TheirGunsKillAnIdleRiderAndFailTheMission) {
  rider->currentHealth = 6;
  engine().findObject("Aim")->transform().setEulerAngles({-90, 0, 0});  // aiming at the sky
  runFor(30);
  EXPECT_TRUE(rider->isDead());
  EXPECT_LE(rider->currentHealth, 0);
  EXPECT_TRUE(manager->missionFailed());
  EXPECT_EQ(engine().timeScale(), 0);
  EXPECT_EQ(GameConstants::enemyDeadCount, 0);
}

}  // namespace
}  // namespace sp::test
