/*
 * Checks a ShooterAI enemy against the rider that CombatTest places at the origin: noticing him,
 * closing in, shooting, and dying. Detection depends on distance or on being hit, and attacking on
 * a shorter distance that the gunman has to walk to first. Hits are given by calling onHit
 * directly, which takes effect at once, while walking, shooting and removal need engine time to
 * pass. The kill count is shared through GameConstants and is expected to start each test at zero.
 */
#include "combat/combat_fixture.h"
#include "platform/engine/binding.h"
#include "platform/packages/shooter_ai.h"

namespace sp::test {
namespace {

class AIGunmanTest : public CombatTest {
 protected:
  AIGunmanTest() {
    gunmanObject = &engine().createObject("Gunman");
    // Starts inside the detection range of 40 but outside the attack range of 10, so he has to
    // cover 10 units, two seconds at speed 5, before he can shoot.
    gunmanObject->transform().setPosition({0, 0, 20});
    animator = gunmanObject->addComponent<Animator>();
    box = gunmanObject->addComponent<BoxCollider>();
    agent = gunmanObject->addComponent<NavAgent>();
    agent->speed = 5;
    gunman = gunmanObject->addComponent<ShooterAI>();
    gunman->detectionRange = 40;
    gunman->attackRange = 10;
    gunman->removeDelay = 2;
  }

  GameObject* gunmanObject = nullptr;
  Animator* animator = nullptr;
  BoxCollider* box = nullptr;
  NavAgent* agent = nullptr;
  ShooterAI* gunman = nullptr;
};

TEST_F(AIGunmanTest, WalksUpToThePlayerAndHitsHimAtCloseRange) {
  engine().runFrames(1);
  EXPECT_TRUE(gunman->playerDetected);
  engine().runSeconds(3.0);
  // The rider stands at the origin, so the length of the position is the distance to him. The
  // limit leaves half a unit of slack over the attack range.
  const float distance = glm::length(gunmanObject->transform().position());
  EXPECT_LE(distance, 10.5f);
  EXPECT_LT(rider->currentHealth, 100);
  EXPECT_EQ(GameConstants::enemyDeadCount, 0);
}

TEST_F(AIGunmanTest, StaysPutWhileThePlayerIsOutOfRangeUntilShot) {
  gunmanObject->transform().setPosition({0, 0, 60});
  engine().runSeconds(1.0);
  EXPECT_FALSE(gunman->playerDetected);
  EXPECT_EQ(gunmanObject->transform().position(), glm::vec3(0, 0, 60));
  gunman->onHit(10);
  // No frame runs between the hit and this check, so onHit itself must raise the flag.
  EXPECT_TRUE(gunman->playerDetected);
  EXPECT_EQ(gunman->currentHealth, 90);
}

// Its death is animated, counted once whatever the later hits, reported to its bindings and
// followed by the removal of the body.
TEST_F(AIGunmanTest, DeathCountsOneKillAndPutsTheBodyAway) {
  GameObject& watcher = engine().createObject("Watcher");
  auto* respawns = watcher.addComponent<AudioSource>();
  OpBinding binding;
  // Bindings name their operation by text. An audio source's play count then tells how often the
  // death was reported.
  binding.target = Handle<Component>(respawns);
  binding.op = "Play";
  gunman->onDeath.push_back(binding);
  engine().runFrames(1);

  // Six hits of 25 make 150 against a health of 100: the fourth kills, and the last two must
  // neither push the health below 0 nor count again.
  for (int shot = 0; shot < 6; ++shot) gunman->onHit(25);
  EXPECT_TRUE(gunman->isDead());
  EXPECT_EQ(gunman->currentHealth, 0);
  EXPECT_TRUE(animator->getBool("isDead"));
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(GameConstants::enemyDeadCount, 1);
  EXPECT_EQ(respawns->playCount(), 1);

  const int health = rider->currentHealth;
  engine().runSeconds(1.9);
  EXPECT_TRUE(gunmanObject->activeInHierarchy());
  EXPECT_EQ(rider->currentHealth, health);  // the dead do not hit
  // Brings the time since death to 2.1 seconds, just past the removeDelay of 2.
  engine().runSeconds(0.2);
  EXPECT_FALSE(gunmanObject->activeInHierarchy());
  EXPECT_EQ(GameConstants::enemyDeadCount, 1);
}

}  // namespace
}  // namespace sp::test
