/*
 * Plays the rider scene from input to effect: virtual buttons and axes drive shooting, moving and
 * riding, and the tests read back positions, animator flags and the calls that reached a recording
 * component. That component, Target, serves both as the soldier being shot and as the hub told of
 * the rider's death. Most tests use a scene without gravity, where distances come out exactly; the
 * last one loads bodies that stand on a ground. Hits reach a target directly as damage and,
 * separately, as a record sent through a binding in the scene.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/registration.h"
#include "platform/packages/horse.h"
#include "platform/packages/rider_controller.h"
#include "platform/packages/rider_motor.h"
#include "platform/packages/shooter_input.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

// A target that takes the rider's shots; its hit notification binding records damage records.
class Target : public Component, public HitReceiver {
 public:
  int health = 100;
  std::vector<int> hits;
  // Keeps each hit's damage in order besides lowering the health, so a test can check the number
  // of shots as well as their strength.
  void onHit(int damage) override {
    hits.push_back(damage);
    health -= damage;
  }
  // Shared by the Target objects and kept for the life of the process, which is why the fixture
  // clears it before each test.
  static std::vector<DamageRecord>& records() {
    static std::vector<DamageRecord> all;
    return all;
  }
  void record(const DamageRecord& r) { records().push_back(r); }
  void gameOver() { ++gameOvers; }
  int gameOvers = 0;
  // Lists gameOver alone, an operation without arguments. An operation that takes a damage record
  // is registered apart, by regRecord below.
  static void describe(TypeBuilder<Target>& t) { t.op("gameOver", &Target::gameOver); }
};
// Registered during static initialisation, before a test loads a scene that names "Target" as a
// component type.
const AutoRegister<Target> regTarget("Target");
const DamageOpRegister<Target> regRecord("record", &Target::record);

class RiderTest : public EngineTest {
 protected:
  RiderTest() {
    Target::records().clear();
    // Ten frames make one second, so the expected distances below are simply the speeds in the
    // scene.
    engine().setFrameTime(0.1f);
  }

  // The rider scene: rider (id 1), horse beside it (2), a target 10 units ahead (3), the game's
  // hub (4). Nothing falls: the bodies feel no gravity.
  void loadRiderScene() {
    // The numbers in the fields are object ids: the rider's horse is 2, its death calls gameOver
    // on the hub, 4, and its shots notify the soldier, 3.
    ASSERT_TRUE(load(R"({"objects": [
      {"id": 1, "name": "Rider", "tag": "Player", "position": [0, 1, 0],
       "components": [
         {"type": "CapsuleCollider"}, {"type": "Animator"},
         {"type": "RigidBody", "fields": {"useGravity": false, "freezeRotation": true}},
         {"type": "RiderController", "fields": {"maxHealth": 3, "currentHealth": 3, "horse": 2,
           "onDeath": [{"target": 4, "component": "Target", "op": "gameOver"}]}},
         {"type": "RiderMotor", "fields": {"runSpeed": 5, "walkSpeed": 2}},
         {"type": "ShooterInput", "fields": {"damage": 30, "fireRate": 0.25, "range": 50,
           "onDamageHit": [{"target": 3, "component": "Target", "op": "record"}]}}]},
      {"id": 2, "name": "Horse", "position": [-2, 1, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [1, 1.5, 2.5]}},
                      {"type": "RigidBody", "fields": {"useGravity": false,
                                                       "freezeRotation": true}},
                      {"type": "Horse", "fields": {"speed": 12}}]},
      {"id": 3, "name": "Soldier", "tag": "Enemy", "position": [0, 1, 10],
       "components": [{"type": "BoxCollider"}, {"type": "Target"}]},
      {"id": 4, "name": "Hub", "components": [{"type": "Target"}]}]})"));
    engine().runFrame();
    // These pointers are borrowed from the loaded scene and are null in a test that does not call
    // this function.
    rider = engine().findObject("Rider");
    controller = rider->getComponent<RiderController>();
    shooter = rider->getComponent<ShooterInput>();
    soldier = engine().findObject("Soldier")->getComponent<Target>();
    hub = engine().findObject("Hub")->getComponent<Target>();
  }

  GameObject* rider = nullptr;
  RiderController* controller = nullptr;
  ShooterInput* shooter = nullptr;
  Target* soldier = nullptr;
  Target* hub = nullptr;
};

TEST_F(RiderTest, HoldingRTShootsAtTheFireRateAndHitsThroughTheHitHandler) {
  loadRiderScene();
  VirtualInput::of(engine()).pressButton("RT");
  engine().runFrames(10);  // one second at one shot per 0.25 s
  VirtualInput::of(engine()).releaseButton("RT");
  // With the button released, five more frames must add no shot to the four.
  engine().runFrames(5);
  EXPECT_EQ(shooter->shotsFired(), 4);
  EXPECT_EQ(soldier->hits, (std::vector<int>{30, 30, 30, 30}));
  ASSERT_EQ(Target::records().size(), 4u);
  const DamageRecord& r = Target::records()[0];
  EXPECT_EQ(r.receiver.get(), &soldier->gameObject());
  EXPECT_EQ(r.sender.get(), rider);
  EXPECT_EQ(r.amount, 30);
  // The soldier's box is centred at z 10 and the shot meets its near face, half a unit in front of
  // that.
  EXPECT_NEAR(r.point.z, 9.5f, 1e-3f);
  EXPECT_EQ(r.receiverTransform(), &soldier->transform());

  // Turned away, the shot misses: nothing is hit and nothing notified.
  rider->transform().setEulerAngles({0, 180, 0});
  // Called directly, shoot() tells by its result whether something was hit.
  EXPECT_FALSE(shooter->shoot());
  EXPECT_EQ(soldier->hits.size(), 4u);
}

TEST_F(RiderTest, TheRiderDiesOnceWhenHealthIsLoweredToZero) {
  loadRiderScene();
  // The health field is written without any call to the controller, so death has to be noticed in
  // the frame that follows. From 3 the first two steps leave 1, and the rider still lives.
  controller->currentHealth -= 1;  // as an enemy gun does
  controller->currentHealth -= 1;
  engine().runFrame();
  EXPECT_FALSE(controller->isDead());
  controller->currentHealth -= 1;
  engine().runFrame();
  EXPECT_TRUE(controller->isDead());
  EXPECT_EQ(hub->gameOvers, 1);
  EXPECT_TRUE(rider->getComponent<Animator>()->getBool("isDead"));
  controller->currentHealth -= 1;
  // After death onHit takes nothing: the health stays at the -1 left by the direct write above,
  // and gameOver is not called a second time.
  controller->onHit(10);
  engine().runFrames(3);
  EXPECT_EQ(hub->gameOvers, 1);
  EXPECT_EQ(controller->currentHealth, -1);

  // Dead riders neither move nor shoot.
  VirtualInput::of(engine()).pressButton("RT");
  VirtualInput::of(engine()).setAxis("Vertical", 1);
  // Compared exactly below, as a dead rider must not move at all even with the axis held.
  const glm::vec3 before = rider->transform().position();
  engine().runFrames(5);
  EXPECT_EQ(shooter->shotsFired(), 0);
  EXPECT_EQ(rider->transform().position(), before);
}

TEST_F(RiderTest, MountingSetsTheMountFlagAndTheHorseCarriesTheRiderFaster) {
  loadRiderScene();
  Animator* animator = rider->getComponent<Animator>();
  EXPECT_FALSE(animator->getBool("Mount"));

  // The horse stands 2 units to the side, near enough to climb on. A second call while mounted is
  // refused.
  ASSERT_TRUE(controller->mount());
  EXPECT_TRUE(animator->getBool("Mount"));
  EXPECT_FALSE(controller->mount());
  GameObject* horse = engine().findObject("Horse");
  EXPECT_EQ(rider->parent(), horse);

  VirtualInput::of(engine()).setAxis("Vertical", 1);
  engine().runFrames(10);
  // One second at the horse's speed of 12; the rider is its child and is carried along.
  EXPECT_NEAR(horse->transform().position().z, 12.0f, 1e-3f);
  EXPECT_NEAR(rider->transform().position().z, 12.0f, 1e-3f);
  VirtualInput::of(engine()).setAxis("Vertical", 0);

  ASSERT_TRUE(controller->dismount());
  EXPECT_FALSE(animator->getBool("Mount"));
  EXPECT_EQ(rider->parent(), nullptr);
  // The rider is set down beside the horse and not left inside it.
  EXPECT_GT(glm::distance(rider->transform().position(), horse->transform().position()), 1.0f);

  VirtualInput::of(engine()).setAxis("Vertical", 1);
  const float z = rider->transform().position().z;
  engine().runFrames(10);
  // On foot again the same axis moves the rider at its own runSpeed of 5, and the horse stays
  // behind at 12.
  EXPECT_NEAR(rider->transform().position().z - z, 5.0f, 1e-3f);
  EXPECT_NEAR(horse->transform().position().z, 12.0f, 1e-3f);

  // Too far from the horse to climb on.
  EXPECT_FALSE(controller->mount());
  EXPECT_FALSE(animator->getBool("Mount"));
}

TEST_F(RiderTest, MotorMovesRelativeToTheCameraAndWalksWhileStrafing) {
  loadRiderScene();
  GameObject& camera = engine().createObject("Camera");
  camera.transform().setEulerAngles({30, 90, 0});  // looking down toward +X
  auto* motor = rider->getComponent<RiderMotor>();
  motor->camera = Handle<GameObject>(&camera);
  VirtualInput::of(engine()).setAxis("Vertical", 1);
  engine().runFrames(10);
  // The camera's downward tilt must not shorten the step. If it counted, 5 units would shrink to 5
  // x cos 30, about 4.33.
  EXPECT_NEAR(rider->transform().position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(rider->transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);

  motor->strafing = true;
  motor->walkByDefaultWhileStrafing = true;
  VirtualInput::of(engine()).setAxis("Vertical", 0);
  VirtualInput::of(engine()).setAxis("Horizontal", -1);  // to the camera's left: -Z
  engine().runFrames(10);
  // One second at the walkSpeed of 2, not the runSpeed of 5. The rider still faces +X, as strafing
  // moves it sideways without turning it.
  EXPECT_NEAR(rider->transform().position().z, 2.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(rider->transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);

  // Made kinematic (a finished mission) the rider is held where it stands.
  rider->getComponent<RigidBody>()->isKinematic = true;
  const glm::vec3 held = rider->transform().position();
  engine().runFrames(5);
  EXPECT_EQ(rider->transform().position(), held);
}

TEST_F(RiderTest, ABlockLastsItsDurationAndAimingFollowsTheFlag) {
  loadRiderScene();
  shooter->triggerBlock();
  EXPECT_TRUE(shooter->blocking());
  EXPECT_EQ(rider->getComponent<Animator>()->triggerCount("Block"), 1);
  // 0.6 s, longer than a block lasts.
  engine().runFrames(6);
  EXPECT_FALSE(shooter->blocking());

  // The flag is passed on to the animator as "IsAiming", which is read after a frame has run.
  shooter->setAlwaysAim(false);
  engine().runFrame();
  EXPECT_FALSE(rider->getComponent<Animator>()->getBool("IsAiming"));
  shooter->setAlwaysAim(true);
  engine().runFrame();
  EXPECT_TRUE(rider->getComponent<Animator>()->getBool("IsAiming"));
}

TEST_F(RiderTest, HitNotificationsRefuseOperationsThatTakeNoDamageRecord) {
  // The binding is checked while the scene loads: gameOver takes no damage record, so the whole
  // load fails instead of the first hit.
  EXPECT_FALSE(load(R"({"objects": [
      {"id": 1, "name": "Rider", "components": [
        {"type": "ShooterInput", "fields": {
          "onDamageHit": [{"target": 2, "component": "Target", "op": "gameOver"}]}}]},
      {"id": 2, "name": "Hub", "components": [{"type": "Target"}]}]})"));
  EXPECT_TRUE(logContains("takes a damage record"));
}

}  // namespace
}  // namespace sp::test

namespace sp::test {
namespace {

TEST_F(RiderTest, OnDynamicBodiesTheMotorDrivesVelocityAndTheMountedRiderRidesAlong) {
  // Gravity is left on here. The ground box is 1 thick and centred at -0.5, so its top lies at y 0
  // and a standing rider has its centre at y 1. The horse's seat is object 4, a child of the
  // horse.
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
    {"id": 2, "name": "Rider", "tag": "Player", "position": [0, 1, 0],
     "components": [{"type": "CapsuleCollider"}, {"type": "Animator"},
                    {"type": "RigidBody", "fields": {"freezeRotation": true}},
                    {"type": "RiderController", "fields": {"horse": 3}},
                    {"type": "RiderMotor", "fields": {"runSpeed": 5}}]},
    {"id": 3, "name": "Horse", "position": [2, 1, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [1, 1.5, 2.5]}},
                    {"type": "RigidBody", "fields": {"mass": 400, "freezeRotation": true}},
                    {"type": "Horse", "fields": {"speed": 12, "seat": 4}}]},
    {"id": 4, "name": "Saddle", "parent": 3, "position": [0, 1.2, 0]}]})"));
  // Local variables that hide the fixture's fields of the same name, which stay null because
  // loadRiderScene is not called.
  GameObject* rider = engine().findObject("Rider");
  GameObject* horse = engine().findObject("Horse");
  engine().runSeconds(1);
  EXPECT_NEAR(rider->transform().position().y, 1.0f, 0.05f);  // standing on the ground

  VirtualInput::of(engine()).setAxis("Vertical", 1);
  engine().runSeconds(1);
  EXPECT_NEAR(rider->transform().position().z, 5.0f, 0.5f);
  VirtualInput::of(engine()).setAxis("Vertical", 0);
  // Allows half a second for coming to rest; the half second after it is the one that must show no
  // movement.
  engine().runSeconds(0.5);
  const float stopped = rider->transform().position().z;
  engine().runSeconds(0.5);
  EXPECT_NEAR(rider->transform().position().z, stopped, 0.01f);  // let go, it stops

  // The run has taken the rider about 5 units off, so it is put back within reach of the horse
  // before mounting.
  rider->transform().setPosition({2, 1, 1});
  auto* controller = rider->getComponent<RiderController>();
  ASSERT_TRUE(controller->mount());
  // Taken now and not from the scene file: the horse's box is 1.5 high and was placed at y 1, so
  // it has sunk to rest on the ground by this time. From here its height should not change.
  const glm::vec3 start = horse->transform().position();
  VirtualInput::of(engine()).setAxis("Vertical", 1);
  engine().runSeconds(1);
  const glm::vec3 moved = horse->transform().position() - start;
  EXPECT_NEAR(moved.z, 12.0f, 1.0f);
  EXPECT_NEAR(moved.y, 0.0f, 0.1f);
  // The rider must sit on the seat itself, which is higher than the horse's own position.
  EXPECT_NEAR(glm::distance(rider->transform().position(),
                            engine().findObject("Saddle")->transform().position()),
              0.0f, 1e-3f);
  VirtualInput::of(engine()).setAxis("Vertical", 0);
  ASSERT_TRUE(controller->dismount());
  // Time to drop from the saddle. Reaching y 1 shows that the rider's body falls and stands by
  // itself again after the ride.
  engine().runSeconds(1);
  EXPECT_NEAR(rider->transform().position().y, 1.0f, 0.05f);  // on its own feet again
}

}  // namespace
}  // namespace sp::test
