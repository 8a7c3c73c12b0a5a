/*
 * Orbits a camera around its target. onStart takes the first yaw and pitch from the object's
 * rotation; onLateUpdate then adds the axis input to them and rebuilds the whole pose from these
 * two angles, so while there is a target a rotation set elsewhere is overwritten.
 */
#include "platform/packages/free_look_camera_rig.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/packages/virtual_input.h"

namespace sp {
namespace {

// Euler angles may come as 0..360: a tilt read as 350 becomes -10, which can be compared with the
// pitch limits.
float signedAngle(float degrees) {
  return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace

void FreeLookCameraRig::onStart() {
  const glm::vec3 angles = transform().eulerAngles();
  yaw_ = angles.y;
  pitch_ = std::clamp(signedAngle(angles.x), minPitch, maxPitch);
}

void FreeLookCameraRig::onLateUpdate() {
  GameObject* followed = target.get();
  if (!followed) return;
  const float dt = engine().deltaTime();
  const VirtualInput& input = VirtualInput::of(engine());
  yaw_ += input.axis(horizontalAxis) * turnSpeed * dt;
  // Should maxPitch be below minPitch, max keeps the clamp's bounds in order and the pitch stays
  // at minPitch.
  pitch_ = std::clamp(pitch_ - input.axis(verticalAxis) * turnSpeed * dt, minPitch,
                      std::max(minPitch, maxPitch));
  const glm::quat turn = quatFromEuler({pitch_, yaw_, 0});
  const glm::vec3 pivot = followed->transform().position() + glm::vec3(0, height, 0);
  // With both angles 0, distance 5 and height 1.5, a target at the origin puts the rig at (0, 1.5,
  // -5).
  transform().setPositionAndRotation(pivot + turn * glm::vec3(0, 0, -distance), turn);
}

void FreeLookCameraRig::describe(TypeBuilder<FreeLookCameraRig>& t) {
  t.field("target", &FreeLookCameraRig::target);
  t.field("distance", &FreeLookCameraRig::distance);
  t.field("height", &FreeLookCameraRig::height);
  t.field("turnSpeed", &FreeLookCameraRig::turnSpeed);
  t.field("minPitch", &FreeLookCameraRig::minPitch);
  t.field("maxPitch", &FreeLookCameraRig::maxPitch);
  t.field("horizontalAxis", &FreeLookCameraRig::horizontalAxis);
  t.field("verticalAxis", &FreeLookCameraRig::verticalAxis);
}

namespace {
const AutoRegister<FreeLookCameraRig> reg("FreeLookCameraRig");
}  // namespace

}  // namespace sp
