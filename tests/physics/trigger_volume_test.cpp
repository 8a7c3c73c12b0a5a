/*
 * Checks that trigger volumes report enters and leaves by the true shapes of the colliders, not by
 * their bounding boxes. A test builds volumes and solid boxes or capsules, moves or alters them,
 * runs frames, and then reads the counters of a listener on the volume's own object. The frame is
 * set to the length of the fixed step, so the tests can name the frame on which an event is due.
 * Two tests also ask the physics world directly whether a pair is still in contact, so that its
 * record and the events can be compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/registration.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

// Counts the enters and leaves its object hears.
class VolumeListener : public Component {
 public:
  int enters = 0;
  int exits = 0;
  void onTriggerEnter(Collider&) override { ++enters; }
  void onTriggerExit(Collider&) override { ++exits; }
  static void describe(TypeBuilder<VolumeListener>&) {}
};
const AutoRegister<VolumeListener> regListener("VolumeListenerProbe");

// Frames last one fixed step here, so a move made before runFrame() is judged by the time that
// call returns.
class TriggerVolumeTest : public EngineTest {
 protected:
  TriggerVolumeTest() { engine().setFrameTime(Time::kFixedStep); }
  PhysicsWorld& physics() { return engine().system<PhysicsWorld>(); }

  // Builds a box volume around the origin and returns its listener; the tests reach the object and
  // its collider through that listener.
  VolumeListener& zone(glm::vec3 size) {
    GameObject& o = engine().createObject("Zone");
    auto* c = o.addComponent<BoxCollider>();
    c->isTrigger = true;
    c->size = size;
    return *o.addComponent<VolumeListener>();
  }
};

// Each case puts the other object where a test of shapes and a test of bounds could disagree, or
// just to one side of touching.
TEST_F(TriggerVolumeTest, OverlapFollowsTheShapesNotTheirBounds) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> build;  // the volume's object
    std::function<void(GameObject&)> other;
    glm::vec3 at;
    bool inside;
  };
  // Left at its default size, one unit a side, so its faces lie 0.5 from its centre; the case
  // positions count on that.
  auto box = [](GameObject& o) { o.addComponent<BoxCollider>(); };
  auto sphereVolume = [](GameObject& o) {
    auto* s = o.addComponent<SphereCollider>();
    s->isTrigger = true;
    s->radius = 2;
  };
  auto turnedBoxVolume = [](GameObject& o) {
    o.transform().setEulerAngles({0, 45, 0});
    auto* b = o.addComponent<BoxCollider>();
    b->isTrigger = true;
    b->size = glm::vec3(4);
  };
  auto capsule = [](GameObject& o) {
    auto* c = o.addComponent<CapsuleCollider>();
    c->radius = 0.25f;
    c->height = 2;
  };
  // The sphere reaches 2: a box at x = 2.3 starts at 1.8 and is in, while one at (2.2, 0, 2.2) has
  // its nearest corner at (1.7, 1.7), about 2.4 away. The turned box has half size 2, so its
  // corner reaches 2.83 along x. A box at 3.2 starts at 2.7 and is in; one at (2.6, 0, 2.6) has
  // its nearest corner at (2.1, 2.1), whose sum of 4.2 is beyond the slanted face at 2.83. The
  // capsule's side is at 2.65 in one case and 2.95 in the other.
  const Case cases[] = {
      {"box in sphere", sphereVolume, box, {2.3f, 0, 0}, true},
      {"box by the sphere's bounds only", sphereVolume, box, {2.2f, 0, 2.2f}, false},
      {"box at a turned box's corner", turnedBoxVolume, box, {3.2f, 0, 0}, true},
      {"box in a turned box's bounds only", turnedBoxVolume, box, {2.6f, 0, 2.6f}, false},
      {"capsule in a turned box", turnedBoxVolume, capsule, {2.9f, 0, 0}, true},
      {"capsule beside a turned box", turnedBoxVolume, capsule, {3.2f, 0, 0}, false},
  };
  for (const auto& c : cases) {
    GameObject& volume = engine().createObject(c.name);
    c.build(volume);
    auto* listener = volume.addComponent<VolumeListener>();
    GameObject& other = engine().createObject("Other");
    other.transform().setPosition(c.at);
    c.other(other);
    // The second frame shows that an overlap that lasts is not entered again: the count must still
    // be 1.
    engine().runFrames(2);
    EXPECT_EQ(listener->enters, c.inside ? 1 : 0) << c.name;
    engine().destroy(volume);
    engine().destroy(other);
    // Lets the destruction finish, so that neither object is left at the origin to disturb the
    // next case.
    engine().runFrame();
  }
}

// The sensor is a child of the carrier and has no body of its own, so it moves with the carrier's
// transform.
TEST_F(TriggerVolumeTest, AVolumeCarriedByABodyMeetsWhatItReaches) {
  VolumeListener& standing = zone(glm::vec3(2));
  GameObject& carrier = engine().createObject("Carrier");
  carrier.transform().setPosition({10, 0, 0});
  // Kinematic, so the carrier goes where the test puts it and does not fall between frames.
  carrier.addComponent<RigidBody>()->isKinematic = true;
  carrier.addComponent<BoxCollider>();
  GameObject& sensor = engine().createObject("Sensor", &carrier);
  auto* volume = sensor.addComponent<SphereCollider>();
  volume->isTrigger = true;
  auto* heard = sensor.addComponent<VolumeListener>();
  GameObject& post = engine().createObject("Post");
  post.transform().setPosition({5, 0, 0});
  post.addComponent<BoxCollider>();

  engine().runFrames(2);
  EXPECT_EQ(heard->enters, 0);  // its own body's box does not count
  // The carrier's centre is now on the post's face, as the post spans x from 4.5 to 5.5, so the
  // sensor's sphere cuts into it.
  carrier.transform().setPosition({5.5f, 0, 0});
  engine().runFrame();
  EXPECT_EQ(heard->enters, 1);
  carrier.transform().setPosition({0.5f, 0, 0});
  engine().runFrame();
  EXPECT_EQ(heard->exits, 1);
  // The zone spans x from -1 to 1 and the carrier's box now spans 0 to 1. The sensor's sphere is
  // in the zone too, yet the count stays at 1: a volume inside a volume adds no enter.
  EXPECT_EQ(standing.enters, 1);  // the carrier's box came into the standing zone
}

// A sensing volume carried a little further every frame, as a car carries one, and then back:
// it meets the post on the first frame the boxes overlap and lets go on the first they part.
TEST_F(TriggerVolumeTest, AVolumeCarriedStepByStepMeetsAndLeavesOnTheFramesTheBoxesDo) {
  GameObject& carrier = engine().createObject("Carrier");
  carrier.addComponent<RigidBody>()->isKinematic = true;
  auto* volume = carrier.addComponent<BoxCollider>();
  volume->isTrigger = true;
  auto* heard = carrier.addComponent<VolumeListener>();
  GameObject& post = engine().createObject("Post");
  post.transform().setPosition({3, 0, 0});
  post.addComponent<BoxCollider>();
  engine().runFrame();

  // Unit boxes: they overlap while the carrier is between x = 2 and x = 4.
  std::vector<std::string> heardAt;
  // Compares the counts before and after a single frame, which ties an event to the position that
  // caused it.
  auto moveTo = [&](float x) {
    const int enters = heard->enters, exits = heard->exits;
    carrier.transform().setPosition({x, 0, 0});
    engine().runFrame();
    if (heard->enters != enters) heardAt.push_back("enter at " + std::to_string(x));
    if (heard->exits != exits) heardAt.push_back("exit at " + std::to_string(x));
  };
  for (int step = 1; step <= 30; ++step) moveTo(0.15f * static_cast<float>(step));
  // Starts at 29 because the carrier already stands at step 30.
  for (int step = 29; step >= 0; --step) moveTo(0.15f * static_cast<float>(step));
  // Steps are 0.15 long. Going out, step 13 is at 1.95 and step 14 at 2.10, the first past 2; step
  // 27 at 4.05 is the first past 4. Coming back, step 26 at 3.90 is inside again and step 13 at
  // 1.95 is out.
  const std::vector<std::string> expected = {"enter at 2.100000", "exit at 4.050000",
                                             "enter at 3.900000", "exit at 1.950000"};
  EXPECT_EQ(heardAt, expected);
}

TEST_F(TriggerVolumeTest, ScriptedLeaveOfAnOverlapEntersAgainAndAVolumeTurnedSolidLetsGo) {
  VolumeListener& listener = zone(glm::vec3(4));
  GameObject& crate = engine().createObject("Crate");
  crate.addComponent<BoxCollider>();
  engine().runFrame();
  ASSERT_EQ(listener.enters, 1);

  // The leave is heard during the call itself, since the count is read before another frame runs.
  // The crate has not moved, so the next frame finds the overlap as a new one.
  ASSERT_TRUE(physics().simulateTriggerExit(listener.gameObject(), crate));
  EXPECT_EQ(listener.exits, 1);
  engine().runFrame();
  EXPECT_EQ(listener.enters, 2);  // still inside, so it comes in again

  auto* volume = listener.gameObject().getComponent<BoxCollider>();
  volume->isTrigger = false;
  // The collider's fields are plain members, so a change made after it is in use is followed by
  // refresh(). The crate inside must still be let go with an exit, though the two boxes overlap as
  // before.
  volume->refresh();
  engine().runFrame();
  EXPECT_EQ(listener.exits, 2);
  EXPECT_FALSE(physics().inContact(*volume, *crate.getComponent<BoxCollider>()));
}

// A volume tests again only what changed since its last test: within the bounds of a turned box,
// a crate resting inside stays in while another passes in and out, and leaves once its own
// collider is shifted out.
TEST_F(TriggerVolumeTest, ARestingCrateStaysWhileAnotherPassesAndLeavesWhenItsColliderMoves) {
  VolumeListener& listener = zone(glm::vec3(4));
  listener.transform().setEulerAngles({0, 45, 0});
  auto* volume = listener.gameObject().getComponent<BoxCollider>();
  GameObject& resting = engine().createObject("Resting");
  auto* restingBox = resting.addComponent<BoxCollider>();
  // With the volume turned by 45 degrees its corner reaches 2.83 along x. A unit box at boundsOnly
  // is within the volume's bounds but outside its shape; at corner it starts at 2.7 and is inside.
  const glm::vec3 boundsOnly{2.6f, 0, 2.6f}, corner{3.2f, 0, 0};
  GameObject& passing = engine().createObject("Passing");
  passing.transform().setPosition(boundsOnly);
  passing.addComponent<RigidBody>()->isKinematic = true;
  passing.addComponent<BoxCollider>();
  engine().runFrame();
  // Only the resting crate counts so far; the passing one is in the bounds alone.
  ASSERT_EQ(listener.enters, 1);

  passing.transform().setPosition(corner);
  engine().runFrame();
  EXPECT_EQ(listener.enters, 2);
  passing.transform().setPosition(boundsOnly);
  engine().runFrame();
  EXPECT_EQ(listener.exits, 1);
  EXPECT_TRUE(physics().inContact(*volume, *restingBox));

  // Shifts the collider within its object and leaves the transform at the origin, so the change
  // has to be noticed from the collider itself.
  restingBox->center = boundsOnly;
  restingBox->refresh();
  engine().runFrame();
  EXPECT_EQ(listener.exits, 2);
  EXPECT_FALSE(physics().inContact(*volume, *restingBox));
}

}  // namespace
}  // namespace sp::test
