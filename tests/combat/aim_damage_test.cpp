/*
 * Checks the parts that aim a character's arm and hand, and the relay that passes damage on to an
 * animal. The fixture builds a character with a forearm bone and a target level with it, so the
 * expected directions fall on plain axes. The aiming parts do their work during a frame, so each
 * change of target or offset is followed by one before the result is read. The damage relay is
 * called directly and acts at once.
 */
#include <glm/geometric.hpp>

#include "combat/aim_script.h"
#include "combat/damage_animal.h"
#include "combat/ik_handling.h"
#include "platform/engine/animator.h"
#include "platform/packages/damageable.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

class AimDamageTest : public EngineTest {
 protected:
  AimDamageTest() {
    character = &engine().createObject("Character");
    animator = character->addComponent<Animator>();
    arm = &engine().createObject("Forearm", character);
    arm->transform().setLocalPosition({0, 1, 0});
    // AimScript is given a target but no bone, so it has to reach the forearm through the
    // animator.
    animator->rightLowerArm = Handle<GameObject>(arm);
    target = &engine().createObject("Target");
    // The forearm sits at (0, 1, 0) in the world, so the way to the target is exactly +X.
    target->transform().setPosition({10, 1, 0});
  }

  GameObject* character = nullptr;
  Animator* animator = nullptr;
  GameObject* arm = nullptr;
  GameObject* target = nullptr;
};

TEST_F(AimDamageTest, AimScriptPointsTheForearmAtTheTargetThenAppliesTheOffset) {
  auto* aimScript = character->addComponent<AimScript>();
  aimScript->Target = Handle<GameObject>(target);
  engine().runFrame();
  // A dot product above 0.9999 allows less than one degree of error.
  EXPECT_GT(glm::dot(arm->transform().forward(), glm::vec3(1, 0, 0)), 0.9999f);

  aimScript->Offset = {0, 90, 0};  // a quarter turn about the bone's own up axis
  engine().runFrame();
  // A yaw of 90 takes +Z to +X, so a further 90 takes +X to -Z. The sign would flip if the offset
  // turned the other way.
  EXPECT_GT(glm::dot(arm->transform().forward(), glm::vec3(0, 0, -1)), 0.9999f);
}

TEST_F(AimDamageTest, IKHandlingPullsTheRightHandOntoItsTarget) {
  auto* ik = character->addComponent<IKHandling>();
  ik->IKTarget = Handle<GameObject>(target);
  ik->IKWeight = 0.25f;
  engine().runFrame();
  EXPECT_FLOAT_EQ(animator->ikPositionWeight(IKGoal::RightHand), 0.25f);
  // The weight does not scale the position: the goal is the full target position even at a weight
  // of a quarter.
  EXPECT_EQ(animator->ikPosition(IKGoal::RightHand), glm::vec3(10, 1, 0));
  target->transform().setPosition({3, 2, 1});
  engine().runFrame();
  EXPECT_EQ(animator->ikPosition(IKGoal::RightHand), glm::vec3(3, 2, 1));
}

TEST_F(AimDamageTest, AimingPartsWithoutTheirReferencesLogOnceAndDoNothing) {
  GameObject& bare = engine().createObject("Bare");
  bare.addComponent<AimScript>();
  bare.addComponent<IKHandling>();
  engine().runFrames(5);
  int errors = 0;
  for (const auto& line : logLines()) errors += line.level == LogLevel::Error;
  // Two components, one error each. Logging per frame would give ten after five frames.
  EXPECT_EQ(errors, 2);
}

TEST_F(AimDamageTest, DealDamageReachesTheDamageableAboveTheReceiver) {
  GameObject& horse = engine().createObject("Horse");
  auto* damageable = horse.addComponent<Damageable>();
  GameObject& leg = engine().createObject("Leg", &horse);
  GameObject& relayObject = engine().createObject("Relay");
  // Turns the relay to face +X. All the objects stand at the origin, so the direction of the blow
  // can only come from this facing and not from the positions.
  relayObject.transform().setEulerAngles({0, 90, 0});
  auto* relay = relayObject.addComponent<DamageAnimal>();
  relay->stat = {"Health", StatModify::Subtract, 10};
  engine().runFrame();

  DamageRecord record;
  // The receiver is the leg, while the Damageable sits on its parent, so the lookup has to climb
  // the hierarchy.
  record.receiver = Handle<GameObject>(&leg);
  relay->DealDamage(record);
  EXPECT_FLOAT_EQ(damageable->health, 90);
  EXPECT_EQ(damageable->hitCount(), 1);
  EXPECT_EQ(damageable->lastDamager(), &relayObject);
  EXPECT_GT(glm::dot(damageable->lastDirection(), glm::vec3(1, 0, 0)), 0.9999f);

  // No damageable above the receiver, or no receiver at all: nothing happens.
  GameObject& rock = engine().createObject("Rock");
  record.receiver = Handle<GameObject>(&rock);
  relay->DealDamage(record);
  record.receiver = {};
  relay->DealDamage(record);
  // One count covers both calls above, and it still shows only the hit on the leg.
  EXPECT_EQ(damageable->hitCount(), 1);
}

}  // namespace
}  // namespace sp::test
