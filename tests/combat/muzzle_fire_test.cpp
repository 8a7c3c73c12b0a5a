#include "combat_fixture.h"

namespace sp::test {
namespace {

// A gun at the origin aiming along +Z at the rider 10 units away.
class MuzzleFireTest : public CombatTest {
 protected:
  MuzzleFireTest() {
    placePlayer({0, 0, 10});
    GameObject& gunObject = engine().createObject("Gun");
    report = gunObject.addComponent<AudioSource>();
    line = gunObject.addComponent<LineRenderer>();
    gun = gunObject.addComponent<MuzzleFire>();
    flash = &engine().createObject("Flash", &gunObject);
    flash->setActive(false);
    aim = &engine().createObject("Aim", &gunObject);
    fly = engine().createObject("Fly").addComponent<AudioSource>();
    gun->muzzleFire = Handle<GameObject>(flash);
    gun->fpsCam = Handle<GameObject>(aim);
    gun->bulletFly = Handle<AudioSource>(fly);
  }

  MuzzleFire* gun = nullptr;
  AudioSource* report = nullptr;
  AudioSource* fly = nullptr;
  LineRenderer* line = nullptr;
  GameObject* flash = nullptr;
  GameObject* aim = nullptr;
};

TEST_F(MuzzleFireTest, FiresOncePerSecondAtItsShowMomentsAndEachHitCostsOneHealth) {
  gun->shouldShow = true;
  steps(1);  // the first show moment: the gun's first frame
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_EQ(report->playCount(), 1);
  EXPECT_EQ(rider->currentHealth, 99);
  runUntil(0.5);
  EXPECT_TRUE(flash->activeSelf());
  runUntil(0.54);
  EXPECT_FALSE(flash->activeSelf());
  EXPECT_EQ(report->playCount(), 1);
  runUntil(10.05);
  EXPECT_EQ(report->playCount(), 11);
  EXPECT_EQ(rider->currentHealth, 89);
  EXPECT_FALSE(anyError());
}

TEST_F(MuzzleFireTest, TheShotPushesTheRiderBodyAwayFromTheGun) {
  playerBody->isKinematic = false;
  gun->shouldShow = true;
  steps(2);
  EXPECT_EQ(rider->currentHealth, 99);
  EXPECT_GT(playerBody->velocity().z, 0.0f);
  EXPECT_NEAR(playerBody->velocity().x, 0.0f, 1e-4f);
}

TEST_F(MuzzleFireTest, ShouldShowTurnedOnJustAfterAShowMomentWaitsForTheNextOne) {
  steps(2);  // the first show moment passed with shouldShow false
  gun->shouldShow = true;
  runUntil(0.99);
  EXPECT_EQ(report->playCount(), 0);
  EXPECT_FALSE(flash->activeSelf());
  runUntil(1.03);
  EXPECT_EQ(report->playCount(), 1);
  EXPECT_TRUE(flash->activeSelf());

  // Holding fire does not cut a flash that is already showing.
  gun->shouldShow = false;
  steps(1);
  EXPECT_TRUE(flash->activeSelf());
  runUntil(1.55);
  EXPECT_FALSE(flash->activeSelf());
  runUntil(4);
  EXPECT_EQ(report->playCount(), 1);
}

TEST_F(MuzzleFireTest, AShotIntoNothingStillSoundsAndItsLineGoesOut) {
  aim->transform().setEulerAngles({0, 180, 0});  // away from the rider
  gun->shouldShow = true;
  steps(1);
  EXPECT_EQ(report->playCount(), 1);
  EXPECT_EQ(fly->playCount(), 0);
  EXPECT_TRUE(line->enabled());
  runUntil(0.1);
  EXPECT_FALSE(line->enabled());
  runUntil(0.24);
  EXPECT_EQ(fly->playCount(), 1);
  EXPECT_EQ(rider->currentHealth, 100);
}

TEST_F(MuzzleFireTest, AGunOnAnInactiveObjectHoldsFireUntilItIsActiveAgain) {
  gun->shouldShow = true;
  steps(1);
  ASSERT_EQ(rider->currentHealth, 99);
  // A removed soldier's gun told to fire late (say by a hit reaction) must not shoot from where
  // his body stood.
  gun->gameObject().setActive(false);
  runUntil(3.5);
  EXPECT_EQ(rider->currentHealth, 99);
  EXPECT_EQ(report->playCount(), 1);
  EXPECT_FALSE(anyError());
  gun->gameObject().setActive(true);
  runUntil(4.05);
  EXPECT_EQ(rider->currentHealth, 98);
  EXPECT_TRUE(flash->activeSelf());
}

TEST_F(MuzzleFireTest, GunsCanKillTheRider) {
  rider->currentHealth = 3;
  gun->shouldShow = true;
  runUntil(2.5);
  EXPECT_EQ(rider->currentHealth, 0);
  EXPECT_TRUE(rider->isDead());
}

}  // namespace
}  // namespace sp::test
