/*
 * Runs camera components on a real engine and checks where the camera ends up. A test builds its
 * objects with make(), adds the component, sets input, runs frames and then reads the transform,
 * the lens or the component's own angles. Starting angles are set before the first frame, because
 * that is when components pick them up. Input keeps its value between frames until a test changes
 * it, so a held key or axis goes on acting.
 */
#include <gtest/gtest.h>
#include <ostream>

#include "cameras/camera_movement.h"
#include "cameras/my_look_at.h"
#include "cameras/orbit_cam.h"
#include "cameras/smooth_follow_camera.h"
#include "cameras/smooth_mouse_look.h"
#include "cameras/zoom_in_zoom_out.h"
#include "platform/engine/camera.h"
#include "platform/engine_fixture.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/rigid_body.h"

namespace sp::test {
namespace {

constexpr float kEps = 1e-3f;

class CameraTest : public EngineTest {
 protected:
  GameObject& make(const std::string& name, glm::vec3 position = {}) {
    GameObject& o = engine().createObject(name);
    o.transform().setPosition(position);
    return o;
  }
};

TEST_F(CameraTest, OrbitWithoutTargetLeavesTheObjectAlone) {
  GameObject& cam = make("cam", {1, 2, 3});
  cam.addComponent<OrbitCam>();
  engine().input().pressPointer(0);
  engine().input().setAxis("Mouse X", 1);
  engine().runFrames(5);
  EXPECT_EQ(cam.transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(CameraTest, OrbitPlacesTheCameraBehindTheTargetAtItsDistance) {
  GameObject& centre = make("centre", {0, 1, 0});
  GameObject& cam = make("cam");
  // The orbit takes its first pitch and yaw from these angles, so they have to be set before the
  // first frame. The distance of 5 checked below is the component's default.
  cam.transform().setEulerAngles({10, 90, 0});
  auto* orbit = cam.addComponent<OrbitCam>();
  orbit->target = handleOf(&centre);
  engine().runFrame();
  EXPECT_NEAR(orbit->pitch(), 10, kEps);
  EXPECT_NEAR(orbit->yaw(), 90, kEps);
  EXPECT_NEAR(glm::distance(cam.transform().position(), glm::vec3(0, 1, 0)), 5, kEps);
  // Looking along +X from behind the target.
  EXPECT_NEAR(cam.transform().forward().x, std::cos(glm::radians(10.0f)), kEps);
}

TEST_F(CameraTest, OrbitStartTiltedDownKeepsItsTilt) {
  GameObject& centre = make("centre");
  GameObject& cam = make("cam");
  // A tilt of -10 is the same as 350. Taken as 350 it would be cut to the upper limit of 80
  // instead of staying at -10.
  cam.transform().setEulerAngles({-10, 0, 0});
  auto* orbit = cam.addComponent<OrbitCam>();
  orbit->target = handleOf(&centre);
  engine().runFrame();
  EXPECT_NEAR(orbit->pitch(), -10, kEps);
}

TEST_F(CameraTest, OrbitPitchStopsAtItsUpperLimitWhileTheDragPushes) {
  GameObject& centre = make("centre");
  GameObject& cam = make("cam");
  auto* orbit = cam.addComponent<OrbitCam>();
  orbit->target = handleOf(&centre);
  engine().input().pressPointer(0);
  engine().input().setAxis("Mouse Y", -5);  // dragging down raises the pitch
  engine().runFrames(60);
  EXPECT_FLOAT_EQ(orbit->pitch(), 80);
  engine().runFrames(10);
  EXPECT_FLOAT_EQ(orbit->pitch(), 80);
}

TEST_F(CameraTest, OrbitKeepsTurningAfterTheDragAndSlowsDown) {
  GameObject& centre = make("centre");
  GameObject& cam = make("cam");
  auto* orbit = cam.addComponent<OrbitCam>();
  orbit->target = handleOf(&centre);
  engine().input().pressPointer(0);
  engine().input().setAxis("Mouse X", 1);
  engine().runFrame();
  // Only the pointer is let go. The axis stays at 1, so what turns the camera from here on is
  // speed left from the drag, not new input.
  engine().input().releasePointer(0);
  const float afterDrag = orbit->yaw();
  engine().runFrame();
  const float step1 = orbit->yaw() - afterDrag;
  engine().runFrame();
  const float step2 = orbit->yaw() - afterDrag - step1;
  EXPECT_GT(step1, 0);
  EXPECT_GT(step2, 0);
  EXPECT_LT(step2, step1);
}

TEST_F(CameraTest, OrbitFreezesItsBodyAndTakesTheOnScreenDrag) {
  GameObject& centre = make("centre");
  GameObject& cam = make("cam");
  auto* body = cam.addComponent<RigidBody>();
  body->isKinematic = true;
  auto* orbit = cam.addComponent<OrbitCam>();
  orbit->target = handleOf(&centre);
  VirtualInput::of(engine()).setAxis("Mouse X", 1);
  engine().input().pressPointer(0);
  engine().runFrame();
  EXPECT_TRUE(body->freezeRotation);
  EXPECT_NEAR(orbit->yaw(), 120 * 0.02f, kEps);
}

// One row of the table below: the touches present for a single frame, and the field of view before
// and after it.
struct ZoomCase {
  const char* name;
  std::vector<Touch> touches;
  float startFov;
  float expectedFov;
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const ZoomCase& c, std::ostream* out) {
  *out << c.name;
}

class ZoomTest : public CameraTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, FieldOfViewFollowsThePinchAndStaysInRange) {
  GameObject& cam = make("cam");
  auto* lens = cam.addComponent<Camera>();
  lens->fieldOfView = GetParam().startFov;
  cam.addComponent<ZoomInZoomOut>();
  engine().input().setTouches(GetParam().touches);
  engine().runFrame();
  EXPECT_NEAR(lens->fieldOfView, GetParam().expectedFov, kEps);
}

// Each finger moved 10 units: the zoom amount is |d1 - d2| * 0.1 = 2.
const Touch kLeftIn{0, {10, 0}, {10, 0}};
// The first pair is the position now, the second the move that led there. The right finger came
// from 100 and the left from 0, so the gap shrank from 100 to 80: 20 * 0.1 = 2.
const Touch kRightIn{1, {90, 0}, {-10, 0}};
const Touch kLeftOut{0, {10, 0}, {-10, 0}};
const Touch kRightOut{1, {90, 0}, {10, 0}};

// The limits of 45 and 70 apply whatever the number of touches: 69 + 2 is cut to 70, and a lone
// finger still brings 90 down to 70. With three touches there is no pinch, and 30 becomes 45
// through the lower limit alone.
INSTANTIATE_TEST_SUITE_P(
    Pinch, ZoomTest,
    ::testing::Values(ZoomCase{"closingWidens", {kLeftIn, kRightIn}, 60, 62},
                      ZoomCase{"openingNarrows", {kLeftOut, kRightOut}, 60, 58},
                      ZoomCase{"closingStopsAt70", {kLeftIn, kRightIn}, 69, 70},
                      ZoomCase{"oneTouchOnlyClamps", {kLeftIn}, 90, 70},
                      ZoomCase{"threeTouchesOnlyClamp", {kLeftIn, kRightIn, kLeftOut}, 30, 45},
                      ZoomCase{"noTouchInRangeUnchanged", {}, 50, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, FreeFlyOppositeArrowsCancelAndScrollRisesAndAdvances) {
  GameObject& cam = make("cam");
  cam.addComponent<CameraMovement>();
  engine().input().pressKey("left");
  engine().input().pressKey("right");
  engine().input().pressKey("up");
  engine().runFrames(30);
  EXPECT_NEAR(cam.transform().position().x, 0, kEps);
  EXPECT_NEAR(cam.transform().position().z, 1, kEps);  // 2 units/s for half a second
  // With up released and left and right still cancelling, the scroll alone moves the camera: 0.5
  // in one frame adds 1 to y and takes z from 1 to 2.
  engine().input().releaseKey("up");
  engine().input().setAxis("Mouse ScrollWheel", 0.5f);
  engine().runFrame();
  EXPECT_NEAR(cam.transform().position().y, 1, kEps);
  EXPECT_NEAR(cam.transform().position().z, 2, kEps);
}

TEST_F(CameraTest, FreeFlyPitchIsClampedYawIsNot) {
  GameObject& cam = make("cam");
  cam.addComponent<CameraMovement>();
  engine().input().pressPointer(0);
  engine().input().setAxis("Mouse X", 6);   // 600 deg/s
  engine().input().setAxis("Mouse Y", -6);  // looking down
  // One second at 600 degrees a second turns the yaw once round and 240 further, which is how the
  // angle reads back. Its wider tolerance allows for rounding over 60 steps.
  engine().runFrames(60);
  const glm::vec3 angles = cam.transform().localEulerAngles();
  EXPECT_NEAR(angles.x, 45, kEps);  // -rotationY with rotationY at -45
  EXPECT_NEAR(angles.y, 600.0f - 360.0f, 0.05f);
}

TEST_F(CameraTest, FollowTurnsTheShortWayFrom350To10) {
  GameObject& rider = make("rider");
  rider.transform().setEulerAngles({0, 10, 0});
  GameObject& cam = make("cam", {0, 0, -10});
  cam.transform().setEulerAngles({0, 350, 0});
  auto* follow = cam.addComponent<SmoothFollowCamera>();
  follow->target = handleOf(&rider);
  follow->height = 0;
  std::vector<float> yaws;
  for (int i = 0; i < 120; ++i) {
    engine().runFrame();
    float yaw = cam.transform().eulerAngles().y;
    // Angles above 180 are shifted down by 360, so the start reads -10 and the series climbs to 10
    // with no jump at 360. A turn the long way would show as a fall.
    yaws.push_back(yaw > 180 ? yaw - 360 : yaw);
  }
  for (std::size_t i = 1; i < yaws.size(); ++i) EXPECT_GE(yaws[i], yaws[i - 1] - kEps);
  EXPECT_NEAR(yaws.back(), 10, 0.1f);
  EXPECT_NEAR(glm::distance(cam.transform().position(), rider.transform().position()), 10, 0.01f);
}

TEST_F(CameraTest, FollowEasesTowardItsHeightAboveTheTarget) {
  GameObject& rider = make("rider", {0, 2, 0});
  GameObject& cam = make("cam", {0, 0, -10});
  auto* follow = cam.addComponent<SmoothFollowCamera>();
  follow->target = handleOf(&rider);
  engine().runFrame();
  const float first = cam.transform().position().y;
  EXPECT_GT(first, 0);
  // 7 is the rider's y of 2 plus the default height of 5. One frame must land strictly between
  // start and goal, so the camera neither jumps nor waits.
  EXPECT_LT(first, 7);
  engine().runFrames(600);
  EXPECT_NEAR(cam.transform().position().y, 7, 0.01f);
}

// The player's follow camera: the mouse axes orbit it, the pitch stays within its limits (so the
// horizon stays in view), the rider's own turns leave it alone, and inverted look flips the
// vertical axis.
TEST_F(CameraTest, OrbitingFollowCameraTurnsWithTheAxesOnlyAndKeepsItsPitchWithinLimits) {
  GameObject& rider = make("rider", {0, 0, 0});
  GameObject& cam = make("cam");
  auto* follow = cam.addComponent<SmoothFollowCamera>();
  follow->target = handleOf(&rider);
  follow->orbitHorizontalAxis = "Mouse X";
  follow->orbitVerticalAxis = "Mouse Y";
  follow->orbitSpeed = 3;
  follow->minPitch = -5;
  follow->maxPitch = 35;
  follow->lookHeight = 2;
  follow->height = 5;
  engine().runFrame();
  EXPECT_NEAR(follow->orbitYaw(), 0, kEps);
  // Height 5 less look height 2 leaves a rise of 3 over the distance of 10.
  EXPECT_NEAR(follow->orbitPitch(), 16.699f, 0.01f);  // atan(3 / 10)

  rider.transform().setEulerAngles({0, 90, 0});  // the rider steers sideways, or stands turned
  for (int i = 0; i < 30; ++i) {
    rider.transform().translate({0.1f, 0, 0});
    engine().runFrame();
  }
  rider.transform().setPosition({0, 0, 0});
  engine().runFrames(30);
  EXPECT_NEAR(follow->orbitYaw(), 0, kEps);
  // The distance of 10 runs along the tilted line from the look point, so on the ground the camera
  // is 10 * cos(16.699), about 9.58, behind.
  EXPECT_NEAR(cam.transform().position().z, -10 * std::cos(glm::radians(16.699f)), 0.01f);
  // riding away from the camera half left, it eases in behind him
  rider.transform().setEulerAngles({0, -40, 0});
  // Six hundred steps of 0.1 are a 60 unit ride, long enough for the yaw to ease to -40 within the
  // tolerance.
  for (int i = 0; i < 600; ++i) {
    rider.transform().translate(rider.transform().forward() * 0.1f);
    engine().runFrame();
  }
  EXPECT_NEAR(follow->orbitYaw(), -40, 0.01f);
  rider.transform().setEulerAngles({0, 0, 0});
  for (int i = 0; i < 600; ++i) {
    rider.transform().translate(rider.transform().forward() * 0.1f);
    engine().runFrame();
  }
  EXPECT_NEAR(follow->orbitYaw(), 0, 0.01f);
  // Back at the origin, so the distance check further down can use (0, 2, 0) as the look point.
  rider.transform().setPosition({0, 0, 0});
  engine().runFrame();

  VirtualInput& input = VirtualInput::of(engine());
  input.setAxis("Mouse X", 2);  // 6 degrees a frame
  engine().runFrames(5);
  EXPECT_NEAR(follow->orbitYaw(), 30, kEps);
  input.setAxis("Mouse X", 0);
  input.setAxis("Mouse Y", -10);  // pulling down raises the camera: 30 degrees a frame
  // 16.7 + 30 would be 46.7, so the first of these frames already reaches the limit of 35.
  engine().runFrames(3);
  EXPECT_NEAR(follow->orbitPitch(), 35, kEps);
  input.setAxis("Mouse Y", 10);
  // 35 falls to 5, then would reach -25 and is held at -5.
  engine().runFrames(3);
  EXPECT_NEAR(follow->orbitPitch(), -5, kEps);
  EXPECT_NEAR(glm::distance(cam.transform().position(), glm::vec3(0, 2, 0)), 10, 0.01f);

  // The setting takes effect on a camera that is already running. Axis 1 now adds 3 degrees, from
  // -5 to -2; not inverted, it would push down and stay at -5.
  engine().store().setInt(SmoothFollowCamera::kInvertLookKey, 1);
  input.setAxis("Mouse Y", 1);
  engine().runFrame();
  EXPECT_NEAR(follow->orbitPitch(), -2, kEps);
}

TEST_F(CameraTest, LookAtFacesItsTargetAndIdlesWithoutOne) {
  GameObject& goal = make("goal", {10, 0, 0});
  GameObject& arrow = make("arrow");
  auto* look = arrow.addComponent<MyLookAt>();
  engine().runFrame();
  EXPECT_NEAR(arrow.transform().forward().z, 1, kEps);
  // The arrow faced +Z while it had no target; one set later is picked up on the next frame.
  look->target = handleOf(&goal);
  engine().runFrame();
  EXPECT_NEAR(arrow.transform().forward().x, 1, kEps);
}

TEST_F(CameraTest, MouseLookHoldsTheStartRotation) {
  for (RotationAxes axes : {RotationAxes::MouseXAndY, RotationAxes::MouseX, RotationAxes::MouseY}) {
    GameObject& head = make("head");
    head.transform().setLocalEulerAngles({0, 30, 0});
    auto* look = head.addComponent<SmoothMouseLook>();
    look->axes = axes;
    engine().runFrame();
    // The first frame fixed the start rotation at 30. Turning the head to 90 from outside does not
    // last: with the mouse at rest, the next frame writes 30 back, in each axes mode.
    head.transform().setLocalEulerAngles({0, 90, 0});
    engine().runFrame();
    EXPECT_NEAR(head.transform().localEulerAngles().y, 30, kEps);
  }
}

}  // namespace
}  // namespace sp::test
