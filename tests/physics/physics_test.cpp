/*
 * Runs small scenes through a whole engine and checks the contacts, rays, bodies, joints and debug
 * lines of the physics system. The fixture makes one frame equal one fixed step, so a test can ask
 * for an exact number of steps and compare exact counts. Boxes built by the fixture carry a probe
 * that appends what it hears to one static journal, which the fixture clears before each test.
 * Most expected distances and heights follow from the edge lengths, centres and scales set in the
 * test itself, so moving an object means working the numbers out again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/script/hooks.h"
#include "platform/engine/registration.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

// Writes the contact moments it hears into a shared journal: "<own> enter <other>".
class ContactProbe : public Component {
 public:
  // One list for all probes, so the order in which different objects hear of a contact can be
  // compared. It lives as long as the process and therefore carries over between tests unless
  // cleared.
  static std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
  }
  // Lines hold object names alone, so two objects with the same name in one test would be counted
  // as one.
  void note(const char* what, Collider& other) {
    journal().push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
  }
  void onTriggerEnter(Collider& other) override { note("enter", other); }
  void onTriggerStay(Collider& other) override { note("stay", other); }
  void onTriggerExit(Collider& other) override { note("exit", other); }
  // The force goes to this probe's own list and a line without the number goes to the journal, so
  // an empty journal also proves that no joint broke.
  void onJointBreak(float force) override {
    breaks.push_back(force);
    journal().push_back(gameObject().name() + " joint broke");
  }
  std::vector<float> breaks;
  static void describe(TypeBuilder<ContactProbe>&) {}
};
const AutoRegister<ContactProbe> regProbe("ContactProbe");

// Compares whole lines, so the spelling and the single spaces must match what note() builds.
int count(const std::string& line) {
  int n = 0;
  for (const auto& l : ContactProbe::journal()) n += l == line;
  return n;
}

class PhysicsTest : public EngineTest {
 protected:
  // One physics step per frame keeps the counting plain.
  PhysicsTest() {
    // The journal is static and would otherwise still hold the lines of the test that ran before
    // in this process.
    ContactProbe::journal().clear();
    // With a longer frame time a frame could take several steps, and checks such as "three steps
    // give three stays" would fail.
    engine().setFrameTime(Time::kFixedStep);
  }

  PhysicsWorld& physics() { return engine().system<PhysicsWorld>(); }

  // `size` is the full edge length and goes to the collider, not to the transform's scale: 4 at
  // the origin spans -2 to 2 on each axis. The object has no rigid body until body() gives it one.
  GameObject& box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1),
                  bool trigger = false) {
    GameObject& o = engine().createObject(name);
    o.transform().setPosition(position);
    auto* c = o.addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    o.addComponent<ContactProbe>();
    return o;
  }

  // The reference points at the component on the object, so a test can change mass, velocity or
  // the kinematic flag later through it.
  RigidBody& body(GameObject& o, bool kinematic, bool gravity = true) {
    auto* b = o.addComponent<RigidBody>();
    b->isKinematic = kinematic;
    b->useGravity = gravity;
    return *b;
  }

  void steps(int n) { engine().runFrames(n); }
};

// The zone spans -2 to 2. The player, one unit wide, stands clear of it at x = 10 and lies wholly
// inside at x = 1, where it spans 0.5 to 1.5.
TEST_F(PhysicsTest, VolumeReportsEnterStaysAndLeaveToBothObjects) {
  box("Zone", {0, 0, 0}, glm::vec3(4), true);
  GameObject& player = box("Player", {10, 0, 0});
  body(player, true);

  steps(3);
  EXPECT_TRUE(ContactProbe::journal().empty());

  player.transform().setPosition({1, 0, 0});
  steps(1);
  // The whole journal is compared, so this also fixes the order (the volume hears first) and shows
  // that the step of the enter brings no stay.
  ASSERT_EQ(ContactProbe::journal(),
            (std::vector<std::string>{"Zone enter Player", "Player enter Zone"}));
  steps(3);
  EXPECT_EQ(count("Zone stay Player"), 3);
  EXPECT_EQ(count("Player stay Zone"), 3);
  EXPECT_EQ(count("Zone enter Player"), 1);

  player.transform().setPosition({10, 0, 0});
  steps(1);
  EXPECT_EQ(ContactProbe::journal().back(), "Player exit Zone");
  EXPECT_EQ(count("Zone exit Player"), 1);
  // Two steps apart from each other add neither a second exit nor another stay; the stays remain
  // at the three counted while inside.
  steps(2);
  EXPECT_EQ(count("Zone exit Player"), 1);
  EXPECT_EQ(count("Zone stay Player"), 3);
}

TEST_F(PhysicsTest, DeactivatingOrDestroyingAnObjectInsideGivesALeave) {
  box("Zone", {0, 0, 0}, glm::vec3(4), true);
  GameObject& a = box("A", {0, 0, 0});
  GameObject& b = box("B", {1, 0, 0});
  steps(1);
  EXPECT_EQ(count("Zone enter A"), 1);
  EXPECT_EQ(count("Zone enter B"), 1);

  a.setActive(false);
  EXPECT_EQ(count("Zone exit A"), 1);  // at once, not at the next step
  EXPECT_EQ(count("A exit Zone"), 0);  // A itself is inactive and hears nothing
  // Unlike the deactivation above, the leave is looked for after a frame has run, which gives the
  // destruction time to take effect.
  engine().destroy(b);
  engine().runFrame();
  EXPECT_EQ(count("Zone exit B"), 1);

  // The pair has already ended, so further steps must not report the same leave again.
  steps(2);
  EXPECT_EQ(count("Zone exit A"), 1);
  // Coming back at the same spot is a fresh contact: the count goes from 1 to 2 although A never
  // moved.
  a.setActive(true);
  steps(1);
  EXPECT_EQ(count("Zone enter A"), 2);
}

TEST_F(PhysicsTest, NoStepsAndSoNoStaysAtTimeScaleZero) {
  box("Zone", {0, 0, 0}, glm::vec3(4), true);
  box("A", {0, 0, 0});
  steps(2);
  // Taken as a baseline after one entering step and one staying step, so the checks below depend
  // on the change and not on the number.
  const int stays = count("Zone stay A");
  engine().setTimeScale(0);
  engine().runFrames(30);
  EXPECT_EQ(count("Zone stay A"), stays);
  engine().setTimeScale(1);
  steps(1);
  EXPECT_GT(count("Zone stay A"), stays);
}

// Sensor spans -3 to 3 and so holds both its parent's box and OtherZone, which spans 2 to 3 in x.
// Enemy's box ends at 0.5 and doesn't touch OtherZone. That leaves a volume with its own body and
// a volume with a volume, and neither pair may write a line.
TEST_F(PhysicsTest, VolumesIgnoreOtherVolumesAndTheirOwnBody) {
  GameObject& enemy = box("Enemy", {0, 0, 0});
  body(enemy, true);
  GameObject& sensor = box("Sensor", {0, 0, 0}, glm::vec3(6), true);
  sensor.setParent(&enemy);
  box("OtherZone", {2.5f, 0, 0}, glm::vec3(1), true);  // inside Sensor only
  steps(2);
  EXPECT_EQ(ContactProbe::journal(), std::vector<std::string>{});
}

TEST_F(PhysicsTest, ScriptedEnterAndExitBehaveLikeContacts) {
  GameObject& zone = box("Zone", {0, 0, 0}, glm::vec3(1), true);
  GameObject& far = box("Far", {50, 0, 0});
  // The lines are checked before any step runs, so the call itself must deliver both messages, in
  // the same order as a real contact.
  ASSERT_TRUE(physics().simulateTriggerEnter(zone, far));
  EXPECT_EQ(ContactProbe::journal(),
            (std::vector<std::string>{"Zone enter Far", "Far enter Zone"}));
  steps(2);
  EXPECT_EQ(count("Zone stay Far"), 2);  // held although apart
  EXPECT_TRUE(physics().simulateTriggerExit(zone, far));
  EXPECT_EQ(count("Zone exit Far"), 1);
  // The pair ended with the call before, so there is nothing left to leave and the call reports
  // false.
  EXPECT_FALSE(physics().simulateTriggerExit(zone, far));

  // Bare has no collider at all, so it can't act as the volume; the refusal is returned as false
  // and also logged.
  GameObject& bare = engine().createObject("Bare");
  EXPECT_FALSE(physics().simulateTriggerEnter(bare, far));
  EXPECT_TRUE(logContains("no active trigger volume"));
}

TEST_F(PhysicsTest, ScenarioScriptsEnterAndLeaveVolumes) {
  GameObject& zone = box("Zone", {0, 0, 0}, glm::vec3(1), true);
  GameObject& rider = box("Rider", {50, 0, 0});
  // The result is an error text, and an empty one means success.
  EXPECT_EQ(script::simulateTrigger(engine(), zone, rider, script::TriggerChange::Enter), "");
  EXPECT_EQ(count("Zone enter Rider"), 1);
  EXPECT_EQ(script::simulateTrigger(engine(), zone, rider, script::TriggerChange::Exit), "");
  EXPECT_EQ(count("Rider exit Zone"), 1);
  // Rider has already left, so a second exit is refused with a reason.
  EXPECT_NE(script::simulateTrigger(engine(), zone, rider, script::TriggerChange::Exit)
                .find("must be inside"),
            std::string::npos);
  // The arguments are swapped: Rider's box is not a trigger, so it can't be the volume that Zone
  // enters.
  EXPECT_NE(script::simulateTrigger(engine(), rider, zone, script::TriggerChange::Enter)
                .find("cannot enter"),
            std::string::npos);
}

// Along +Z the front faces lie at 1 (Detector, a volume), 4.5 (Near: 5 - 0.5) and 9 (Far: 10 - 1).
// The plain ray must pass the first and stop at the second.
TEST_F(PhysicsTest, RaysFindTheClosestSolidColliderAndSkipVolumes) {
  box("Near", {0, 0, 5});
  GameObject& far = box("Far", {0, 0, 10}, glm::vec3(2));
  far.setTag("Enemy");
  body(far, true);
  box("Detector", {0, 0, 2}, glm::vec3(2), true);

  auto hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Near");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  // Near was never given a rigid body, so the hit has none to name.
  EXPECT_EQ(hit->rigidBody, nullptr);

  auto withVolumes = physics().raycast({0, 0, 0}, {0, 0, 1}, 100, TriggerQuery::Collide);
  ASSERT_TRUE(withVolumes);
  EXPECT_EQ(withVolumes->object->name(), "Detector");

  // Moved this frame: the query sees the new place at once.
  engine().findObject("Near")->transform().setPosition({5, 0, 5});
  // The direction has length 2, yet the distance is still 9 in world units: neither the reach nor
  // the result scales with the direction's length. Far's face at 9 is also why the reach of 8.5
  // below finds nothing.
  hit = physics().raycast({0, 0, 0}, {0, 0, 2}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->tag, "Enemy");
  EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
  EXPECT_EQ(hit->rigidBody, far.getComponent<RigidBody>());

  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 8.5f));  // out of reach
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, -1}, 100));  // nothing behind
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0}, 100));   // no direction
}

TEST_F(PhysicsTest, ShapesTakeTheirSizeCentreAxisAndWorldScale) {
  // Each shape stands at z = 10; the ray comes from the origin along +Z.
  struct Case {
    const char* name;
    std::function<void(GameObject&)> build;
    float distance;
  };
  // Each expected distance is 10 less the shape's reach towards the origin. The scaled box has an
  // edge of 2 and gives 9. The capsule's height of 4 includes its round ends and gives 8. The
  // centred box has its middle at 7 and its face at 6.5.
  const Case cases[] = {
      {"scaled box",
       [](GameObject& o) {
         o.transform().setLocalScale(glm::vec3(2));
         o.addComponent<BoxCollider>();
       },
       9.0f},
      {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>()->radius = 1.5f; }, 8.5f},
      {"capsule along z",
       [](GameObject& o) {
         auto* c = o.addComponent<CapsuleCollider>();
         c->direction = CapsuleAxis::Z;
         c->height = 4;
       },
       8.0f},
      {"box with centre",
       [](GameObject& o) {
         o.addComponent<BoxCollider>()->center = {0, 0, -3};
       },
       6.5f},
      {"scaled parent",
       [this](GameObject& o) {
         // The child has no scale of its own, so it takes its parent's: a radius of 0.5 times 4
         // along z reaches 2, and 10 - 2 = 8.
         GameObject& child = engine().createObject("Child", &o);
         o.transform().setLocalScale({1, 1, 4});
         child.addComponent<SphereCollider>();
       },
       8.0f},
  };
  for (const auto& c : cases) {
    GameObject& o = engine().createObject(c.name);
    o.transform().setPosition({0, 0, 10});
    c.build(o);
    // No frame runs between building the object and casting, so the query has to pick up new
    // colliders and scales by itself.
    auto hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
    // The cases share one spot. The object must be gone before the next is built, or the next ray
    // could meet the old shape.
    engine().destroy(o);
    engine().runFrame();
  }
}

// Shooter spans -1 to 1 around the ray's start, so the way out crosses its front face at z = 1,
// and that must not count as a hit.
TEST_F(PhysicsTest, ARayStartingInsideAColliderPassesThroughIt) {
  box("Shooter", {0, 0, 0}, glm::vec3(2));
  box("Target", {0, 0, 6});
  auto hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 50);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Target");
}

// The head's centre is at height 2 and z = 10, so a ray at that height meets it at 10 - 0.3 = 9.7.
// The hit names the child that owns the collider, while the rigid body is the parent's.
TEST_F(PhysicsTest, RayHitsTheRightPartOfACompoundBody) {
  GameObject& soldier = box("Soldier", {0, 0, 10});
  body(soldier, true);
  GameObject& head = engine().createObject("Head", &soldier);
  head.transform().setLocalPosition({0, 2, 0});
  head.addComponent<SphereCollider>()->radius = 0.3f;

  auto hit = physics().raycast({0, 2, 0}, {0, 0, 1}, 50);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &head);
  EXPECT_NEAR(hit->distance, 9.7f, 1e-3f);
  EXPECT_EQ(hit->rigidBody, soldier.getComponent<RigidBody>());
  hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 50);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &soldier);
}

// A body's collider on its own object goes where the object's moves, its centre and its scale put
// it: found by a ray straight down at that spot, and missed where it was before.
TEST_F(PhysicsTest, ABodysOwnColliderFollowsMovesCentreAndMirroring) {
  GameObject& cart = engine().createObject("Cart");
  body(cart, true);
  auto* box = cart.addComponent<BoxCollider>();
  box->center = {2, 0, 0};
  // The ray runs from 5 above the spot to 5 below it, and a hit on anything but the cart counts as
  // a miss.
  auto solidAt = [&](glm::vec3 spot) {
    auto hit = physics().raycast(spot + glm::vec3(0, 5, 0), {0, -1, 0}, 10);
    return hit && hit->object == &cart;
  };
  struct Case {
    const char* name;
    std::function<void()> change;
    glm::vec3 now, before;
  };
  // The cases build on each other, so their order matters. The cart stays at z = 4 after the
  // first. A quarter turn takes the centre (2, 0, 0) to (0, 0, -2), which gives z = 2. The new
  // centre (0, 0, 3) turns to (3, 0, 0), and mirroring z sends it to (-3, 0, 0).
  const Case cases[] = {
      {"moved",
       [&] {
         cart.transform().setPosition({0, 0, 4});
       },
       {2, 0, 4},
       {2, 0, 0}},
      {"turned",
       [&] {
         cart.transform().setEulerAngles({0, 90, 0});
       },
       {0, 0, 2},
       {2, 0, 4}},
      {"recentred",
       [&] {
         box->center = {0, 0, 3};
         box->refresh();
       },
       {3, 0, 4},
       {0, 0, 2}},
      {"mirrored",
       [&] {
         cart.transform().setLocalScale({1, 1, -1});
       },
       {-3, 0, 4},
       {3, 0, 4}},
  };
  // Checks the starting place first, so that the first case's miss at the old spot means the
  // collider left it.
  engine().runFrame();
  ASSERT_TRUE(solidAt({2, 0, 0}));
  for (const auto& c : cases) {
    c.change();
    engine().runFrame();
    EXPECT_TRUE(solidAt(c.now)) << c.name;
    EXPECT_FALSE(solidAt(c.before)) << c.name;
  }
}

// A dynamic body that never moves keeps its broadphase bounds from step to step, yet they follow
// every change of its shape: a part added below it, and that part moved, are met by rays there.
TEST_F(PhysicsTest, AStillBodysBoundsFollowItsParts) {
  GameObject& crate = box("Crate", {0, 0, 0});
  // Dynamic but without gravity, so nothing moves the crate and only its parts change.
  body(crate, false, false);
  steps(5);
  // Compares the body and not the object, since a hit on the added part names the child as its
  // object.
  auto solidAt = [&](glm::vec3 spot) {
    auto hit = physics().raycast(spot + glm::vec3(0, 5, 0), {0, -1, 0}, 10);
    return hit && hit->rigidBody == crate.getComponent<RigidBody>();
  };
  ASSERT_TRUE(solidAt({0, 0, 0}));
  EXPECT_FALSE(solidAt({0, 0, 3}));

  GameObject& lid = engine().createObject("Lid", &crate);
  lid.transform().setLocalPosition({0, 0, 3});
  lid.addComponent<BoxCollider>();
  steps(2);
  EXPECT_TRUE(solidAt({0, 0, 3}));

  lid.transform().setLocalPosition({0, 0, -3});
  steps(2);
  EXPECT_TRUE(solidAt({0, 0, -3}));
  EXPECT_FALSE(solidAt({0, 0, 3}));
  // Exact on purpose: adding and moving parts must not shift the body itself.
  EXPECT_EQ(crate.transform().position(), glm::vec3(0.0f));
}

TEST_F(PhysicsTest, DynamicBodiesFallAndRestWhileKinematicOnesFollowTheirTransform) {
  // The ground's top face is at -0.5 + 0.5 = 0, so a unit crate comes to rest with its centre at
  // 0.5.
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& crate = box("Crate", {0, 3, 0});
  RigidBody& crateBody = body(crate, false);
  GameObject& lift = box("Lift", {5, 3, 0});
  body(lift, true);

  engine().runSeconds(0.5);
  EXPECT_LT(crate.transform().position().y, 2.5f);
  EXPECT_LT(crateBody.velocity().y, 0.0f);
  EXPECT_FLOAT_EQ(lift.transform().position().y, 3.0f);

  engine().runSeconds(2.5);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // resting on the ground

  // A kinematic body moved by a script pushes the dynamic one; nothing pushes it back.
  lift.transform().setPosition({3, 0.5f, 0});
  // Sixty frames of 0.05 take the lift from x = 3 to x = 0, through where the crate rests. With
  // its left face ending at -0.5, the crate has to be pushed beyond that.
  for (int i = 0; i < 60; ++i) {
    lift.transform().translate({-0.05f, 0, 0});
    engine().runFrame();
  }
  EXPECT_NEAR(lift.transform().position().x, 0.0f, 1e-4f);
  EXPECT_LT(crate.transform().position().x, -0.5f);

  // Made kinematic, the crate stays where its transform says.
  crateBody.isKinematic = true;
  // Eight units up and with nothing beneath it, the crate would fall within the half second if it
  // were still dynamic.
  crate.transform().setPosition({0, 8, 0});
  engine().runSeconds(0.5);
  EXPECT_FLOAT_EQ(crate.transform().position().y, 8.0f);
}

// A kinematic body driven a tenth of a metre a frame, as traffic is, is met where it is: a ray
// from behind finds its back face each frame, and it reaches and pushes a crate in its way.
TEST_F(PhysicsTest, AKinematicBodyDrivenFrameByFrameIsMetWhereItIs) {
  box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject& crate = box("Crate", {0, 0.5f, 0});
  body(crate, false);
  GameObject& car = box("Car", {-6, 0.5f, 0});
  body(car, true);
  steps(30);

  // Eighty frames of 0.1 take the car from x = -6 to x = 2, past the crate's first place at 0.
  for (int frame = 1; frame <= 80; ++frame) {
    car.transform().translate({0.1f, 0, 0});
    engine().runFrame();
    // The car's centre less half its edge. The ray starts 3 behind that face, so any lag of the
    // collider behind the transform shows as a distance other than 3.
    const float back = car.transform().position().x - 0.5f;
    auto hit = physics().raycast({back - 3, 0.5f, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit) << "frame " << frame;
    EXPECT_EQ(hit->object->name(), "Car") << "frame " << frame;
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f) << "frame " << frame;
  }
  EXPECT_GT(crate.transform().position().x, 1.0f);
}

// A dynamic body at rest still answers to its transform: a move of its own or of its parent takes
// it along, and a nudge too small to count is put back where the body lies.
TEST_F(PhysicsTest, ABodyAtRestFollowsMovesOfItsTransformAndItsParent) {
  GameObject& rig = engine().createObject("Rig");
  GameObject& crate = box("Crate", {0, 3, 0});
  crate.setParent(&rig);
  body(crate, false, false);
  steps(3);
  ASSERT_FLOAT_EQ(crate.transform().position().x, 0.0f);

  // The crate's own local position isn't touched here; its world position changes through the
  // parent alone.
  rig.transform().setPosition({4, 0, 0});
  steps(3);
  EXPECT_NEAR(crate.transform().position().x, 4.0f, 1e-4f);

  crate.transform().setPosition({4, 3, 2});
  steps(3);
  EXPECT_NEAR(crate.transform().position().z, 2.0f, 1e-4f);

  // The nudge of about 0.000005 is still a different float from 2, so the exact comparison below
  // passes because the transform was put back and not through rounding.
  crate.transform().setPosition({4, 3, 2.000005f});
  steps(1);
  EXPECT_EQ(crate.transform().position().z, 2.0f);
}

TEST_F(PhysicsTest, ForcesVelocityGravityAndFrozenRotation) {
  GameObject& puck = box("Puck", {0, 0, 0});
  RigidBody& b = body(puck, false, false);
  b.mass = 2;
  b.freezeRotation = true;
  b.addForce({100, 0, 0});  // one step: dv = F / m * 0.02 = 1
  steps(1);
  EXPECT_NEAR(b.velocity().x, 1.0f, 1e-3f);
  EXPECT_NEAR(b.velocity().y, 0.0f, 1e-5f);
  // Replaces the velocity left by the push, so one second at 3 along z ends near z = 3.
  b.setVelocity({0, 0, 3});
  b.setAngularVelocity({0, 5, 0});
  engine().runSeconds(1.0);
  EXPECT_NEAR(puck.transform().position().z, 3.0f, 0.1f);
  // Forward still points along +Z although an angular velocity was set: the frozen rotation wins.
  EXPECT_NEAR(glm::dot(puck.transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);

  b.isKinematic = true;
  b.addForce({1000, 0, 0});
  const glm::vec3 before = puck.transform().position();
  steps(2);
  EXPECT_EQ(puck.transform().position(), before);

  // A push given while dynamic, with the body made kinematic before the step, is dropped: it does
  // not wait for the body to turn dynamic again.
  b.isKinematic = false;
  b.setVelocity({0, 0, 0});
  steps(1);
  b.addForce({1000, 0, 0});
  b.addImpulse({10, 0, 0});
  b.isKinematic = true;
  steps(1);
  b.isKinematic = false;
  steps(1);
  // Had the two pushes been kept, the speed would be 1000 / 2 * 0.02 + 10 / 2 = 15.
  EXPECT_NEAR(b.velocity().x, 0.0f, 1e-4f);
}

// A long box spun about a tilted axis, left alone, keeps its angular momentum rather than its
// spin: the spin axis wanders while the rate stays about the same. A body that starts still, and
// is then spun, tumbles the same way.
TEST_F(PhysicsTest, ASpunLongBoxTumblesWhileStillBodiesStayStill) {
  GameObject& plank = box("Plank", {0, 0, 0}, {0.5f, 1, 4});
  RigidBody& b = body(plank, false, false);
  // Drag would slow the spin by itself and blur the check on its rate below.
  b.angularDrag = 0;
  steps(3);
  EXPECT_EQ(b.angularVelocity(), glm::vec3(0.0f));
  const glm::vec3 spin{2, 2, 0};
  b.setAngularVelocity(spin);
  engine().runSeconds(1.0);
  const glm::vec3 now = b.angularVelocity();
  // A dot product under 0.95 means the axis has turned by more than about 18 degrees.
  EXPECT_LT(glm::dot(glm::normalize(now), glm::normalize(spin)), 0.95f);
  EXPECT_NEAR(glm::length(now), glm::length(spin), 0.5f);
}

TEST_F(PhysicsTest, JointBreaksOnceWithItsForceAndIsRemoved) {
  GameObject& link = box("Link", {0, 0, 0});
  RigidBody& b = body(link, false, false);
  b.mass = 1;
  // No connected body is set, and the joint then holds the link at its place in the world.
  auto* joint = link.addComponent<Joint>();
  joint->breakForce = 50;
  steps(3);
  EXPECT_TRUE(ContactProbe::journal().empty());

  b.addForce({30, 0, 0});  // held
  steps(2);
  EXPECT_TRUE(ContactProbe::journal().empty());
  EXPECT_NEAR(link.transform().position().x, 0.0f, 0.01f);

  b.addForce({80, 0, 0});
  // One step is enough: 80 is over the limit of 50, and the break must be reported in the step
  // that caused it, with about that force.
  steps(1);
  auto* probe = link.getComponent<ContactProbe>();
  ASSERT_EQ(probe->breaks.size(), 1u);
  EXPECT_NEAR(probe->breaks[0], 80.0f, 1.0f);
  // The component is looked for after one more frame, by which time the broken joint must be gone.
  engine().runFrame();
  EXPECT_EQ(link.getComponent<Joint>(), nullptr);

  // The same force again must cause no second break. It now gives 80 / 1 * 0.02 = 1.6 units per
  // second, so five steps carry the link well past 0.05.
  b.addForce({80, 0, 0});
  steps(5);
  EXPECT_EQ(probe->breaks.size(), 1u);
  EXPECT_GT(link.transform().position().x, 0.05f);  // free now
}

TEST_F(PhysicsTest, ChainOfTwoBodiesHangsUntilTheLoadBreaksIt) {
  GameObject& top = box("Top", {0, 5, 0});
  body(top, true);
  GameObject& weight = box("Weight", {0, 3, 0});
  RigidBody& w = body(weight, false);
  w.mass = 3;
  auto* joint = weight.addComponent<Joint>();
  joint->connectedBody = Handle<RigidBody>(top.getComponent<RigidBody>());
  // In the weight's own space: from height 3, two up is 5, the centre of Top.
  joint->anchor = {0, 2, 0};
  joint->breakForce = 100;  // holds 3 x 9.81
  engine().runSeconds(1);
  EXPECT_NEAR(weight.transform().position().y, 3.0f, 0.05f);
  EXPECT_TRUE(weight.getComponent<ContactProbe>()->breaks.empty());

  // Raised while the body already hangs: the joint must feel the new load of 20 x 9.81, which is
  // beyond its limit of 100.
  w.mass = 20;  // 196 N
  engine().runSeconds(0.2);
  ASSERT_EQ(weight.getComponent<ContactProbe>()->breaks.size(), 1u);
  EXPECT_GT(weight.getComponent<ContactProbe>()->breaks[0], 100.0f);
  engine().runSeconds(0.5);
  EXPECT_LT(weight.transform().position().y, 2.5f);
}

TEST_F(PhysicsTest, SceneFilesWireColliders) {
  // The ground's top is at 0, so the ball of radius 0.5 rests at 0.5. The pole's top is at 1 + 2 /
  // 2 = 2, so a ray from 5 straight down meets it after 3, provided it asks for volumes, as the
  // pole is one.
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "Ground", "position": [0, -1, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [10, 2, 10]}}]},
    {"id": 2, "name": "Ball", "position": [0, 4, 0],
     "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}},
                    {"type": "RigidBody", "fields": {"mass": 2}}]},
    {"id": 3, "name": "Pole", "position": [3, 1, 0],
     "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 2,
                                                           "isTrigger": true}}]}]})"));
  engine().runSeconds(3);
  EXPECT_NEAR(engine().findObject("Ball")->transform().position().y, 0.5f, 0.05f);
  auto hit = physics().raycast({3, 5, 0}, {0, -1, 0}, 10, TriggerQuery::Collide);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Pole");
  EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, RunsAreDeterministic) {
  // Builds a new engine for each run, so the second can't inherit anything from the first. The
  // tilted ground and the turned, offset boxes make them tumble and collide, where a difference in
  // the order of work would show.
  auto run = [this]() {
    EngineConfig config;
    config.dataDir = dataDir_;
    config.assetsDir = engine().assetsDir();
    Engine fresh(config);
    fresh.loadSceneFromJson(nlohmann::json::parse(R"({"objects": [
      {"id": 1, "name": "Ground", "position": [0, -1, 0], "rotation": [0, 0, 10],
       "components": [{"type": "BoxCollider", "fields": {"size": [30, 2, 30]}}]},
      {"id": 2, "name": "A", "position": [0.2, 4, 0.1],
       "components": [{"type": "BoxCollider"}, {"type": "RigidBody"}]},
      {"id": 3, "name": "B", "position": [0, 6, 0], "rotation": [30, 10, 5],
       "components": [{"type": "BoxCollider"}, {"type": "RigidBody"}]}]})"),
                            "Run", "scenes/Run.json");
    fresh.runSeconds(4);
    return std::pair(fresh.findObject("A")->transform().position(),
                     fresh.findObject("B")->transform().rotation());
  };
  const auto first = run();
  const auto second = run();
  // Compared exactly, without a tolerance: a small drift between runs is already a failure.
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

TEST_F(PhysicsTest, DebugLinesAreRecordedAndBounded) {
  physics().drawRay({0, 0, 0}, {0, 0, 5}, {0, 1, 0});
  ASSERT_EQ(physics().debugLines().size(), 1u);
  EXPECT_EQ(physics().debugLines()[0].end, glm::vec3(0, 0, 5));
  // With the ray above, 2001 lines are drawn, and the list must stop at 1024.
  for (int i = 0; i < 2000; ++i) physics().drawLine({0, 0, 0}, {1, 0, 0}, {1, 0, 0});
  EXPECT_EQ(physics().debugLines().size(), 1024u);
}

TEST_F(PhysicsTest, DebugLinesKeepTheNewestOldestFirstAcrossReads) {
  // Each line's end carries its serial number in x, so the reader can tell which lines were kept
  // and in what order.
  auto draw = [&](int from, int to) {
    for (int i = from; i < to; ++i)
      physics().drawLine({0, 0, 0}, {static_cast<float>(i), 0, 0}, {1, 0, 0});
  };
  // With 1499 as the last number, the list must run from 1499 - 1023 = 476 up to 1499, without
  // gaps.
  auto expectNewest = [&](int last) {
    const auto& lines = physics().debugLines();
    ASSERT_EQ(lines.size(), 1024u);
    for (std::size_t i = 0; i < lines.size(); ++i)
      ASSERT_EQ(lines[i].end.x, static_cast<float>(last - 1023 + static_cast<int>(i))) << i;
  };
  draw(0, 1500);
  expectNewest(1499);
  draw(1500, 1700);  // read in the middle of a lap
  expectNewest(1699);
  // 2300 more lines fill the store more than twice over between two reads.
  draw(1700, 4000);
  expectNewest(3999);
  physics().clearDebugLines();
  // After clearing, the first new line must be at index 0, wherever the writing had got to before.
  draw(0, 3);
  ASSERT_EQ(physics().debugLines().size(), 3u);
  EXPECT_EQ(physics().debugLines()[0].end.x, 0.0f);
}

}  // namespace
}  // namespace sp::test
