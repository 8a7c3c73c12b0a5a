/*
 * Rebuilds the local rotation in each update from the rotation saved at start and the stored
 * angles, which are limited first. Because the saved rotation is the base every time, turns do not
 * add up over frames, and onStart must have run before the first update. The axes mode picks which
 * angles take part.
 */
#include "cameras/smooth_mouse_look.h"

#include "cameras/camera_math.h"
#include "cameras/freeze_rotation.h"
#include "platform/engine/field_checks.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registration.h"

namespace sp {
namespace {

glm::quat turn(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

// One full turn is taken off before the limits apply: 370 within -360..360 gives 10, not 360.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
  return clampAngle(angle, min, max);
}

void SmoothMouseLook::onStart() {
  freezeRotation(gameObject());
  originalRotation = transform().localRotation();
}

void SmoothMouseLook::onUpdate() {
  switch (axes) {
    case RotationAxes::MouseXAndY:
      rotationX = ClampAngle(rotationX, minimumX, maximumX);
      rotationY = ClampAngle(rotationY, minimumY, maximumY);
      // The order matters: yaw comes first, and pitch then turns about the yawed x axis. The axis
      // (-1, 0, 0) has the same effect as the negated angle in the MouseY case.
      transform().setLocalRotation(originalRotation * turn(rotationX, {0, 1, 0}) *
                                   turn(rotationY, {-1, 0, 0}));
      break;
    case RotationAxes::MouseX:
      rotationX = ClampAngle(rotationX, minimumX, maximumX);
      transform().setLocalRotation(originalRotation * turn(rotationX, {0, 1, 0}));
      break;
    case RotationAxes::MouseY:
      rotationY = ClampAngle(rotationY, minimumY, maximumY);
      transform().setLocalRotation(originalRotation * turn(-rotationY, {1, 0, 0}));
      break;
  }
}

void SmoothMouseLook::describe(TypeBuilder<SmoothMouseLook>& t) {
  t.field("axes", &SmoothMouseLook::axes, EnumUpTo<RotationAxes>{RotationAxes::MouseY});
  t.field("minimumX", &SmoothMouseLook::minimumX);
  t.field("maximumX", &SmoothMouseLook::maximumX);
  t.field("minimumY", &SmoothMouseLook::minimumY);
  t.field("maximumY", &SmoothMouseLook::maximumY);
  t.field("sensitivityX", &SmoothMouseLook::sensitivityX);
  t.field("sensitivityY", &SmoothMouseLook::sensitivityY);
}

namespace {
const AutoRegister<SmoothMouseLook> mouseLookType("SmoothMouseLook");
}  // namespace

}  // namespace sp
