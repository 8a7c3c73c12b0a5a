/*
 * Places the camera once a frame, in the late update, in one of two ways chosen afresh by whether
 * an orbit axis is named. Following keeps no state of its own: it eases from the yaw and height
 * the transform already has. Orbiting keeps yaw, pitch and pivot height in fields, changes them by
 * target movement and then input, and rebuilds the position from them.
 */
#include "cameras/smooth_follow_camera.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

#include "cameras/camera_math.h"
#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/packages/virtual_input.h"
#include "platform/store/key_value_store.h"

namespace sp {
namespace {

constexpr float kMovingSpeed = 0.5f;  // metres a second: slower, the target is standing

}  // namespace

void SmoothFollowCamera::onLateUpdate() {
  GameObject* followed = target.get();
  if (!followed) return;
  if (orbiting())
    orbit(followed->transform(), engine().deltaTime());
  else
    follow(followed->transform(), engine().deltaTime());
}

void SmoothFollowCamera::follow(const Transform& goal, float dt) {
  const float wantedYaw = yawFromQuat(goal.rotation());
  const float wantedHeight = goal.position().y + height;
  // The step is a share of the turn left: damping 3 at dt 0.02 covers 6% of it. A long frame is
  // capped at the whole turn, so it cannot overshoot.
  const float yaw = lerpAngle(yawFromQuat(transform().rotation()), wantedYaw, rotationDamping * dt);
  const float currentHeight =
      lerpClamped(transform().position().y, wantedHeight, heightDamping * dt);

  const glm::quat turn = quatFromEuler({0, yaw, 0});
  glm::vec3 position = goal.position() - turn * glm::vec3(0, 0, 1) * distance;
  // The turn has yaw only, so the offset above is level and the height can be replaced without
  // changing the distance behind.
  position.y = currentHeight;
  transform().setPosition(position);
  transform().lookAt(goal);
}

// The start values are set once for the component, so a target assigned later inherits the yaw and
// pitch reached so far.
void SmoothFollowCamera::orbit(const Transform& goal, float dt) {
  const float goalYaw = yawFromQuat(goal.rotation());
  if (!orbitStarted_) {
    // Starts behind the target, as high as the follow camera would sit.
    orbitStarted_ = true;
    yaw_ = goalYaw;
    const float rise = height - lookHeight;
    // With the default settings the rise is 5 - 2 = 3 over a distance of 10, which gives about
    // 16.7 degrees.
    pitch_ = clampRange(glm::degrees(std::atan2(rise, distance)), minPitch, maxPitch);
    pivotHeight_ = goal.position().y + lookHeight;
    lastTarget_ = goal.position();
  }
  glm::vec3 moved = goal.position() - lastTarget_;
  moved.y = 0;
  lastTarget_ = goal.position();
  // Wrapped so that headings either side of 180 compare as close: -170 - 170 = -340 becomes 20,
  // within the default followAngle.
  const float ahead = signedAngle(goalYaw - yaw_);
  if (dt > 0 && glm::length(moved) > kMovingSpeed * dt && std::abs(ahead) < followAngle)
    yaw_ = lerpAngle(yaw_, goalYaw, rotationDamping * dt);
  VirtualInput& input = VirtualInput::of(engine());
  if (!orbitHorizontalAxis.empty()) yaw_ += input.axis(orbitHorizontalAxis) * orbitSpeed;
  if (!orbitVerticalAxis.empty()) {
    // The look setting is read only when the stick tilts: an untouched stick (a zero step, so
    // no sign of zero or infinite speed can tell) leaves the pitch as it is.
    const float tilt = input.axis(orbitVerticalAxis);
    if (tilt != 0 || pitch_ == 0 || !std::isfinite(orbitSpeed)) {
      const float invert = engine().store().getInt(kInvertLookKey, 0) != 0 ? -1.0f : 1.0f;
      pitch_ -= tilt * orbitSpeed * invert;
    }
  }
  yaw_ = signedAngle(yaw_);
  // Clamped after the input and before the position is built, so no frame shows a pitch past the
  // limits.
  pitch_ = clampRange(pitch_, minPitch, maxPitch);
  pivotHeight_ = lerpClamped(pivotHeight_, goal.position().y + lookHeight, heightDamping * dt);

  const glm::vec3 pivot(goal.position().x, pivotHeight_, goal.position().z);
  const glm::quat turn = quatFromEuler({pitch_, yaw_, 0});
  transform().setPosition(pivot - turn * glm::vec3(0, 0, 1) * distance);
  transform().lookAt(pivot);
}

void SmoothFollowCamera::describe(TypeBuilder<SmoothFollowCamera>& t) {
  t.field("target", &SmoothFollowCamera::target);
  t.field("distance", &SmoothFollowCamera::distance);
  t.field("height", &SmoothFollowCamera::height);
  t.field("heightDamping", &SmoothFollowCamera::heightDamping);
  t.field("rotationDamping", &SmoothFollowCamera::rotationDamping);
  t.field("orbitHorizontalAxis", &SmoothFollowCamera::orbitHorizontalAxis);
  t.field("orbitVerticalAxis", &SmoothFollowCamera::orbitVerticalAxis);
  t.field("orbitSpeed", &SmoothFollowCamera::orbitSpeed);
  t.field("minPitch", &SmoothFollowCamera::minPitch);
  t.field("maxPitch", &SmoothFollowCamera::maxPitch);
  t.field("lookHeight", &SmoothFollowCamera::lookHeight);
  t.field("followAngle", &SmoothFollowCamera::followAngle);
}

namespace {
const AutoRegister<SmoothFollowCamera> followType("SmoothFollowCamera");
}  // namespace

}  // namespace sp
