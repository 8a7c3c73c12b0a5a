/*
 * Drives the fork lifter, the crane joints and the pulsing scale through real engine frames and
 * checks the resulting transforms, flags and logged errors. Input reaches the fork lifter through
 * slider and hold events bound by method name, while the crane is steered by the shared
 * GameConstants: activeCharacter picks the machine and entryCheck is false while the control is
 * held. Objects are set up first, then frames are run, because the components act on their objects
 * during a frame. Several tests repeat a faulty situation and expect one log entry, so error
 * reports must stay limited to one per field.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/animator.h"
#include "platform/engine/hold_control.h"
#include "platform/engine/registry.h"
#include "platform/engine/ui.h"
#include "world/crane_animations.h"
#include "world/fork_lifter_controller.h"
#include "world/scaling_object.h"
#include "world/world_fixture.h"

namespace sp::test {
namespace {

// A quaternion and its negative are the same rotation, hence the absolute dot product. The limit
// lets through about half a degree, so a joint left at 1 degree still differs from an expected 2.
bool sameRotation(const glm::quat& a, const glm::quat& b) {
  return glm::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

// Exact only for a turn purely about X: at 6 degrees x is sin 3 and w is cos 3, and doubling the
// arctangent gives 6 back.
float tiltAboutX(const GameObject& o) {
  const glm::quat q = o.transform().localRotation();
  return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

using MachinesTest = WorldTest;

// The fork lifter with its slider and hold control wired as the scene wires them.
struct ForkLifterRig {
  ForkLifterController* fork;
  Slider* slider;
  HoldControl* hold;
};

// The engine owns everything returned here, so the pointers last only as long as it does. The
// events find their methods by string, so renaming liftMove, pointerDown or pointerUp breaks this
// wiring without a compile error.
ForkLifterRig forkLifter(Engine& engine) {
  auto* fork = engine.createObject("ForkLifter").addComponent<ForkLifterController>();
  auto* slider = engine.createObject("LiftSlider").addComponent<Slider>();
  slider->setRange(0, 5);
  auto* hold = engine.createObject("LiftHold").addComponent<HoldControl>();
  fork->forkSlider = Handle<Slider>(slider);
  const Handle<Component> target(fork);
  slider->onValueChanged.push_back({target, "liftMove", {}});
  hold->onPointerDown.push_back({target, "pointerDown", {}});
  hold->onPointerUp.push_back({target, "pointerUp", {}});
  return {fork, slider, hold};
}

TEST_F(MachinesTest, ForkLifterTiltsPerFrameWhileHeldEvenWhenPausedAndStopsOnRelease) {
  const ForkLifterRig rig = forkLifter(engine());
  GameConstants::entryCheck = true;
  engine().runFrame();
  ASSERT_EQ(rig.hold->pointerDown(), "");
  EXPECT_FALSE(GameConstants::entryCheck);
  rig.slider->setValue(2);
  EXPECT_FLOAT_EQ(rig.fork->liftValue, 2);

  // A slider value of 2 adds 2 degrees each frame: three frames give 6, and three more at time
  // scale 0 give 12.
  engine().runFrames(3);
  EXPECT_NEAR(tiltAboutX(rig.fork->gameObject()), 6, 1e-3);
  engine().setTimeScale(0);
  engine().runFrames(3);
  EXPECT_NEAR(tiltAboutX(rig.fork->gameObject()), 12, 1e-3) << "per frame, not per second";

  // Release puts the slider and the lift value back to zero but leaves the fork at the angle it
  // reached.
  ASSERT_EQ(rig.hold->pointerUp(), "");
  EXPECT_TRUE(GameConstants::entryCheck);
  EXPECT_FLOAT_EQ(rig.slider->value(), 0);
  EXPECT_FLOAT_EQ(rig.fork->liftValue, 0);
  engine().setTimeScale(1);
  rig.slider->setValue(3);  // dragging without holding moves nothing
  engine().runFrames(5);
  EXPECT_NEAR(tiltAboutX(rig.fork->gameObject()), 12, 1e-3);
}

TEST_F(MachinesTest, ForkLifterWithoutSliderStillTogglesItsHoldAndReportsOnce) {
  auto* fork = engine().createObject("ForkLifter").addComponent<ForkLifterController>();
  engine().runFrame();
  fork->pointerDown();
  fork->liftMove();
  fork->pointerUp();
  // Both liftMove calls, held and released, lack a slider, yet the log may hold a single entry.
  fork->liftMove();
  EXPECT_TRUE(GameConstants::entryCheck);
  EXPECT_EQ(errorsWith("ForkLifterController on \"ForkLifter\": forkSlider is not set"), 1);
}

// The construction machine with every joint of the four machines wired to its own object.
class CraneTest : public WorldTest {
 protected:
  // Walks the reflected fields, so a new object field on the crane gets its own child without a
  // change here. Each child is named after its field, which is what lets joint() find it; joint()
  // dereferences the result, so the name must exist.
  CraneTest() {
    crane_ = engine().createObject("Crane").addComponent<CraneAnimations>();
    for (const auto& field : crane_->type().fields) {
      if (field.kind != "object") continue;
      GameObject& joint = engine().createObject(field.name, &crane_->gameObject());
      field.set(static_cast<Component*>(crane_), Value(Handle<GameObject>(&joint)));
    }
  }
  GameObject& joint(const std::string& name) { return *engine().findObject(name); }

  CraneAnimations* crane_;
};

TEST_F(CraneTest, EachJointOfTheSelectedMachineIsPulledBackIntoItsRange) {
  struct Case {
    int machine;
    const char* joint;
    glm::vec3 set;       // local angles before the frame
    glm::vec3 expected;  // local angles after it
  };
  // Each row moves one axis into its range and forces the other two to fixed angles. Outside the
  // range the nearer bound round the circle is expected: 350 is 12 degrees from 2 but 110 from
  // 100, so it becomes 2, while the basket's 200 is nearer to 100 than to 50. A value already
  // inside, such as 150 for cutterTool, stays.
  const Case cases[] = {
      {1, "cutterMainBody", {10, 20, 150}, {0, 0, 100}},
      {1, "cutterMainBody", {0, 0, 350}, {0, 0, 2}},
      {1, "cutterHand", {30, 5, 5}, {50, 0, 0}},
      {1, "cutterHand", {130, 0, 0}, {120, 0, 0}},
      {1, "cutterTool", {150, 10, 0}, {150, 0, 0}},
      {1, "cutterTool", {170, 0, 0}, {160, 0, 0}},
      {1, "cutterTool", {20, 0, 0}, {60, 0, 0}},
      {2, "hammerMainBody", {0, 0, 1}, {0, 0, 2}},
      {2, "hammerHand", {0, 60, 0}, {0, 45, 0}},
      {2, "hammerHand", {3, 2, 4}, {0, 5, 0}},
      {2, "hammerTool", {0, 30, 9}, {0, 30, 0}},
      {2, "hammerTool", {0, 300, 0}, {0, 2, 0}},
      {3, "excavatorMainBody", {0, 0, 140}, {0, 0, 130}},
      {3, "excavatorHand", {70, 0, 0}, {65, 0, 0}},
      {3, "excavatorTool", {1, 0, 0}, {2, 0, 0}},
      {3, "excavatorTool", {-20, 0, 0}, {2, 0, 0}},
      {3, "excavatorScoop", {95, 0, 0}, {90, 0, 0}},
      {4, "truckBasket", {0, 0, 30}, {0, -90, 50}},
      {4, "truckBasket", {15, 40, 75}, {0, -90, 75}},
      {4, "truckBasket", {0, 0, 200}, {0, -90, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.joint) + " on machine " + std::to_string(c.machine));
    GameConstants::activeCharacter = c.machine;
    joint(c.joint).transform().setLocalEulerAngles(c.set);
    engine().runFrame();
    EXPECT_TRUE(sameRotation(joint(c.joint).transform().localRotation(), quatFromEuler(c.expected)))
        << "found " << joint(c.joint).transform().localEulerAngles().x << ", "
        << joint(c.joint).transform().localEulerAngles().y << ", "
        << joint(c.joint).transform().localEulerAngles().z;
  }
}

TEST_F(CraneTest, OnlyTheSelectedMachineIsHeldAndOtherSelectionsDoNothing) {
  const glm::vec3 outOfRange{170, 170, 170};
  for (const auto& field : crane_->type().fields) {
    if (field.kind == "object" && field.name != "drill")
      joint(field.name).transform().setLocalEulerAngles(outOfRange);
  }
  // None of these numbers selects a machine. The joints are compared only once, after the released
  // case below, since a change made in any of these frames would still show then.
  for (int selection : {0, 5, 7, -1}) {
    GameConstants::activeCharacter = selection;
    engine().runFrame();
  }
  GameConstants::activeCharacter = 2;
  GameConstants::entryCheck = true;  // released: nothing is held
  engine().runFrame();
  for (const auto& field : crane_->type().fields) {
    if (field.kind == "object" && field.name != "drill") {
      EXPECT_TRUE(
          sameRotation(joint(field.name).transform().localRotation(), quatFromEuler(outOfRange)))
          << field.name;
    }
  }

  // The same selection with the control held now moves the hammer, which shows that the earlier
  // stillness came from entryCheck and the selection, not from broken wiring.
  GameConstants::entryCheck = false;
  engine().runFrame();
  EXPECT_FALSE(
      sameRotation(joint("hammerHand").transform().localRotation(), quatFromEuler(outOfRange)));
  EXPECT_TRUE(
      sameRotation(joint("cutterHand").transform().localRotation(), quatFromEuler(outOfRange)));
}

TEST_F(CraneTest, DrillSwitchSetsTheAnimatorAndTheGameState) {
  auto* animator = joint("drill").addComponent<Animator>();
  crane_->playDrill(true);
  EXPECT_TRUE(animator->getBool("isTrue"));
  EXPECT_TRUE(GameConstants::drillerCheck);
  crane_->playDrill(false);
  EXPECT_FALSE(animator->getBool("isTrue"));
  EXPECT_FALSE(GameConstants::drillerCheck);
}

// Ten frames with machine 3 selected meet the same empty fields again and again, and each is
// logged once. cutterHand is just as empty but belongs to machine 1, so it must not be mentioned.
// The drill flag still follows playDrill without a drill object.
TEST_F(MachinesTest, CraneWithMissingJointsAndDrillReportsEachFieldOnce) {
  auto* crane = engine().createObject("Crane").addComponent<CraneAnimations>();
  GameConstants::activeCharacter = 3;
  engine().runFrames(10);
  crane->playDrill(true);
  crane->playDrill(false);
  EXPECT_FALSE(GameConstants::drillerCheck);
  EXPECT_EQ(errorsWith("CraneAnimations on \"Crane\": excavatorScoop is not set"), 1);
  EXPECT_EQ(errorsWith("CraneAnimations on \"Crane\": excavatorMainBody is not set"), 1);
  EXPECT_EQ(errorsWith("CraneAnimations on \"Crane\": drill is not set"), 1);
  EXPECT_EQ(errorsWith("cutterHand"), 0);
}

class ScalingTest : public WorldTest {
 protected:
  ScalingObject& marker(const glm::vec3& scale) {
    GameObject& o = engine().createObject("Marker");
    o.transform().setLocalScale(scale);
    return *o.addComponent<ScalingObject>();
  }
  // Frames until the scale reaches `size` times `base`, in seconds of game time.
  double secondsToReach(const ScalingObject& s, const glm::vec3& scale, int maxFrames = 600) {
    const double from = engine().time().gameTime;
    for (int i = 0; i < maxFrames; ++i) {
      engine().runFrame();
      if (glm::distance(s.transform().localScale(), scale) < 1e-5f)
        return engine().time().gameTime - from;
    }
    return -1;
  }
};

TEST_F(ScalingTest, DefaultsPulseBetweenBaseAndOnePointTwoInAboutPointFourThreeSeconds) {
  ScalingObject& s = marker({1, 1, 1});
  // Speed applies to the whole scale vector: from (1, 1, 1) to (1.2, 1.2, 1.2) is 0.2 times the
  // root of 3, about 0.346, covered at 0.8 per second.
  const double half = 0.2 * std::sqrt(3.0) / 0.8;  // 0.433 s
  engine().runFrame();                             // the first frame sets the pulse going
  EXPECT_NEAR(secondsToReach(s, glm::vec3(1.2f)), half, 1.0 / 60);
  EXPECT_NEAR(secondsToReach(s, glm::vec3(1.0f)), half, 1.0 / 60);
  EXPECT_NEAR(secondsToReach(s, glm::vec3(1.2f)), half, 1.0 / 60);
  // Never past either end.
  for (int i = 0; i < 200; ++i) {
    engine().runFrame();
    const float x = s.transform().localScale().x;
    ASSERT_GE(x, 1.0f - 1e-5f);
    ASSERT_LE(x, 1.2f + 1e-5f);
  }
}

TEST_F(ScalingTest, PulseFollowsTheObjectsOwnScaleAndStartSize) {
  ScalingObject& s = marker({2, 4, 2});
  s.startSize = 1.1f;
  engine().runFrame();
  // The start is 1.1 times the object's own scale, (2.2, 4.4, 2.2), and one frame may have moved
  // it by at most one step of 0.8 / 60, about 0.013.
  EXPECT_LT(glm::distance(s.transform().localScale(), glm::vec3(2.2f, 4.4f, 2.2f)),
            0.8f / 60 + 1e-5f);
  EXPECT_GT(secondsToReach(s, glm::vec3(2.4f, 4.8f, 2.4f)), 0);
  EXPECT_GT(secondsToReach(s, glm::vec3(2, 4, 2)), 0);
}

TEST_F(ScalingTest, EqualBoundsOfOneOrAPausedGameLeaveTheScaleAlone) {
  ScalingObject& still = marker({1, 2, 3});
  still.maxSize = 1;
  ScalingObject& paused = marker({1, 1, 1});
  engine().setTimeScale(0);
  engine().runFrames(120);
  // Must be read before time runs again, because this marker has default bounds and starts pulsing
  // then.
  EXPECT_EQ(paused.transform().localScale(), glm::vec3(1.0f));
  engine().setTimeScale(1);
  engine().runFrames(120);
  EXPECT_EQ(still.transform().localScale(), glm::vec3(1, 2, 3));
}

TEST_F(ScalingTest, SwappedBoundsAreReportedOnceAndTakenTheRightWayRound) {
  ScalingObject& s = marker({1, 1, 1});
  s.minSize = 1.2f;
  s.maxSize = 1.0f;
  // Reaching both ends shows that the swapped values still form a range from 1.0 to 1.2.
  EXPECT_GT(secondsToReach(s, glm::vec3(1.2f)), 0);
  EXPECT_GT(secondsToReach(s, glm::vec3(1.0f)), 0);
  EXPECT_EQ(errorsWith("ScalingObject on \"Marker\": minSize is above maxSize"), 1);
}

}  // namespace
}  // namespace sp::test
