/*
 * Checks three ways in which soldiers and the player find each other: trigger volumes, alerts
 * passed on by a fellow, and the player's aiming ray. Volumes and receivers use the tag of their
 * object to pick which kind of soldier component to alert. The ray works the other way round: it
 * reads the tag of what it hits and presses the shoot button for some kinds. Trigger and alert
 * tests call straight into the code, while the ray needs a frame to be cast.
 */
#include "combat/player_detect.h"
#include "combat/player_detect1.h"
#include "combat_fixture.h"

namespace sp::test {
namespace {

using DetectionTest = CombatTest;

TEST_F(DetectionTest, PlayerEnteringAVolumeAlertsTheEnemyOfThatKind) {
  placePlayer({0, 0, 500});
  struct Case {
    const char* tag;
    bool onChild;
  };
  // For the crouching soldier the volume sits on a child object, so the alert has to find the
  // soldier component further up.
  const Case cases[] = {{"Enemy", false}, {"EnemyCrouch", true}, {"EnemyPosChanger", false}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Gives 100, 200 and 300, far enough apart that volumes of radius 5 do not touch each other.
    const glm::vec3 at{100.0f * ++i, 0, 0};
    SoldierParts s = std::string(c.tag) == "Enemy"         ? standing(c.tag, at)
                     : std::string(c.tag) == "EnemyCrouch" ? crouching(c.tag, at)
                                                           : changer(c.tag, at);
    GameObject& volume = c.onChild ? engine().createObject("Volume", s.object) : *s.object;
    // Matters for the child volume, which does not take on its parent's tag. On the soldier itself
    // it sets the same tag again.
    volume.setTag(c.tag);
    auto* trigger = volume.addComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 5;
    volume.addComponent<PlayerDetect1>();
    // Has to succeed first, since without a delivered event the flags below would say nothing
    // about the volume. The test runs no frames, so the soldier has not measured his distance.
    ASSERT_TRUE(physics().simulateTriggerEnter(volume, *player));
    EXPECT_TRUE(s.soldier->playerDetected);
    EXPECT_TRUE(s.soldier->alertCheck);
    EXPECT_TRUE(s.flag("playerDetected"));
  }
}

TEST_F(DetectionTest, VolumeIgnoresEverythingButThePlayer) {
  auto s = standing("Soldier", {0, 0, 0});
  auto* trigger = s.object->addComponent<SphereCollider>();
  trigger->isTrigger = true;
  s.object->addComponent<PlayerDetect1>();
  auto other = crouching("Other enemy", {200, 0, 0});
  GameObject& car = engine().createObject("Car");
  car.setTag("traffic");
  car.addComponent<BoxCollider>();
  // Both events must be delivered. That way the flags stay down because the volume turned the
  // visitor away, not because nothing happened.
  ASSERT_TRUE(physics().simulateTriggerEnter(*s.object, *other.object));
  ASSERT_TRUE(physics().simulateTriggerEnter(*s.object, car));
  EXPECT_FALSE(s.soldier->playerDetected);
  EXPECT_FALSE(s.soldier->alertCheck);
}

TEST_F(DetectionTest, ReceiverPassesAlertsOnlyOnceAFellowHasSetIt) {
  auto s = crouching("Soldier", {0, 0, 0});
  // Called before any fellow has set fellowEnemies, so it must have no effect.
  s.receiver->fellowEnemyCalled();
  EXPECT_FALSE(s.soldier->playerDetected);
  s.receiver->fellowEnemies = true;
  s.receiver->setEnabled(false);  // switched off is no bar to a direct call
  s.receiver->fellowEnemyCalled();
  EXPECT_TRUE(s.soldier->playerDetected);
  EXPECT_TRUE(s.soldier->alertCheck);

  // An object whose tag names no kind, or a kind it does not carry, is left alone.
  auto mislabeled = standing("Mislabeled", {50, 0, 0});
  mislabeled.object->setTag("EnemyCrouch");
  mislabeled.receiver->fellowEnemies = true;
  mislabeled.receiver->fellowEnemyCalled();
  mislabeled.object->setTag("Untagged");
  mislabeled.receiver->fellowEnemyCalled();
  // One check for both calls: the wrong tag and the unknown tag each have to leave him unaware.
  EXPECT_FALSE(mislabeled.soldier->playerDetected);
}

struct AimCase {
  const char* tag;
  bool presses;
};

TEST_F(DetectionTest, AimingRayPressesShootOnlyOnCrouchingAndPositionChangingSoldiers) {
  GameObject& aim = engine().createObject("Aim");
  auto* ray = aim.addComponent<PlayerDetect>();
  GameObject& thing = engine().createObject("Thing");
  thing.transform().setPosition({0, 0, 20});
  thing.addComponent<BoxCollider>();
  const AimCase cases[] = {
      {"EnemyCrouch", true}, {"EnemyPosChanger", true}, {"Enemy", false}, {"traffic", false}};
  for (const AimCase& c : cases) {
    SCOPED_TRACE(c.tag);
    // Clears the button, the log and the debug lines, so a press or a line left by the case before
    // cannot pass for this one's.
    VirtualInput::of(engine()).releaseButton("RT");
    clearLog();
    physics().clearDebugLines();
    thing.setTag(c.tag);
    steps(1);
    EXPECT_EQ(VirtualInput::of(engine()).button("RT"), c.presses);
    EXPECT_TRUE(logContains(std::string("RayCast hit is: ") + c.tag));
    ASSERT_FALSE(physics().debugLines().empty());
    // The line is drawn to the full range of 50, although the hit lies at 20.
    EXPECT_EQ(physics().debugLines().back().end, glm::vec3(0, 0, 50));
  }
  // Out of range: nothing hit, nothing logged or pressed.
  VirtualInput::of(engine()).releaseButton("RT");
  clearLog();
  // Shorter than the 20 units to the object. The tag goes back to one that did press the button,
  // so only the range can explain the missing press.
  ray->Range = 10;
  thing.setTag("EnemyCrouch");
  steps(1);
  EXPECT_FALSE(VirtualInput::of(engine()).button("RT"));
  EXPECT_FALSE(logContains("RayCast hit is"));
}

}  // namespace
}  // namespace sp::test

namespace sp::test {
namespace {

TEST_F(DetectionTest, EveryEnemyKindSetsItsAnimatorBoolByName) {
  placePlayer({0, 0, 500});
  const SoldierParts soldiers[] = {standing("S", {100, 0, 0}), crouching("C", {200, 0, 0}),
                                   changer("P", {300, 0, 0})};
  for (const SoldierParts& p : soldiers) {
    // Held as a plain Component, so the operation has to be found through the runtime type and its
    // name, as it would be for a scene binding.
    Component* enemy = p.soldier;
    EXPECT_EQ(callOp(enemy->type(), enemy, "changeAnimatorBool", {Value("isHit"), Value(true)}),
              "");
    EXPECT_TRUE(p.flag("isHit")) << enemy->type().name;
    // Leaves out the value argument, so the result must differ from that of the complete call.
    EXPECT_NE(callOp(enemy->type(), enemy, "changeAnimatorBool", {Value("isHit")}), "");
  }
}

}  // namespace
}  // namespace sp::test
