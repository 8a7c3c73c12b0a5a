/*
 * Each late update places the camera behind the target's heading, after easing heading and height
 * separately from the camera's current values. The transform itself carries the state from frame
 * to frame; without a target it stays put.
 */
#include "cameras/smooth_follow_camera.h"

#include "cameras/camera_math.h"
#include "platform/engine/engine.h"
#include "platform/engine/registration.h"

namespace sp {

void SmoothFollowCamera::onLateUpdate() {
  GameObject* followed = target.get();
  if (!followed) return;
  const Transform& goal = followed->transform();
  const float dt = engine().deltaTime();

  const float wantedYaw = goal.eulerAngles().y;
  const float wantedHeight = goal.position().y + height;
  // At 0.02 s and damping 3 the camera makes up 0.06 of the remaining turn in this frame.
  const float yaw = lerpAngle(transform().eulerAngles().y, wantedYaw, rotationDamping * dt);
  const float currentHeight =
      lerpClamped(transform().position().y, wantedHeight, heightDamping * dt);

  const glm::quat turn = quatFromEuler({0, yaw, 0});
  glm::vec3 position = goal.position() - turn * glm::vec3(0, 0, 1) * distance;
  // The turn is about y alone, so the offset is level; the eased height goes in before lookAt,
  // which aims from the final position.
  position.y = currentHeight;
  transform().setPosition(position);
  transform().lookAt(goal);
}

void SmoothFollowCamera::describe(TypeBuilder<SmoothFollowCamera>& t) {
  t.field("target", &SmoothFollowCamera::target);
  t.field("distance", &SmoothFollowCamera::distance);
  t.field("height", &SmoothFollowCamera::height);
  t.field("heightDamping", &SmoothFollowCamera::heightDamping);
  t.field("rotationDamping", &SmoothFollowCamera::rotationDamping);
}

namespace {
const AutoRegister<SmoothFollowCamera> followType("SmoothFollowCamera");
}  // namespace

}  // namespace sp
