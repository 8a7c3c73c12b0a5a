/*
 * Turns a drag into orbiting speed and places the camera around its target in the late update.
 * onStart takes over the angles the camera was placed with; from then on the stored angles and
 * speeds, not the transform, hold the state. Without a target a late update changes nothing.
 */
#include "cameras/orbit_cam.h"

#include "cameras/camera_math.h"
#include "cameras/freeze_rotation.h"
#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/packages/virtual_input.h"

namespace sp {

void OrbitCam::onStart() {
  const glm::vec3 angles = transform().eulerAngles();
  rotationYAxis = angles.y;
  // A camera tilted down reads back as 350 degrees; the limits are meant for -20 here.
  rotationXAxis = signedAngle(angles.x);
  freezeRotation(gameObject());
}

void OrbitCam::onLateUpdate() {
  GameObject* centre = target.get();
  if (!centre) return;
  Engine& e = engine();
  if (e.input().pointer(0)) {
    velocityX += xSpeed * VirtualInput::of(engine()).axis("Mouse X") * 0.02f;
    velocityY += ySpeed * VirtualInput::of(engine()).axis("Mouse Y") * 0.02f;
  }
  rotationYAxis += velocityX;
  rotationXAxis -= velocityY;
  rotationXAxis = clampAngle(rotationXAxis, yMinLimit, yMaxLimit);

  const glm::quat rotation = quatFromEuler({rotationXAxis, rotationYAxis, 0});
  // The offset turns with the camera, so the target stays straight ahead at any angle; unrotated
  // and with distance 5 it is (0, 0, -5).
  const glm::vec3 position = rotation * glm::vec3(0, 0, -distance) + centre->transform().position();
  transform().setRotation(rotation);
  transform().setPosition(position);

  // The share of speed lost grows with the frame time: at 0.02 s and smoothTime 2 it is 0.04, so a
  // speed of 10 falls to 9.6.
  const float fraction = e.deltaTime() * smoothTime;
  velocityX = lerpClamped(velocityX, 0, fraction);
  velocityY = lerpClamped(velocityY, 0, fraction);
}

void OrbitCam::describe(TypeBuilder<OrbitCam>& t) {
  t.field("target", &OrbitCam::target);
  t.field("distance", &OrbitCam::distance);
  t.field("xSpeed", &OrbitCam::xSpeed);
  t.field("ySpeed", &OrbitCam::ySpeed);
  t.field("yMinLimit", &OrbitCam::yMinLimit);
  t.field("yMaxLimit", &OrbitCam::yMaxLimit);
  t.field("distanceMin", &OrbitCam::distanceMin);
  t.field("distanceMax", &OrbitCam::distanceMax);
  t.field("smoothTime", &OrbitCam::smoothTime);
}

namespace {
const AutoRegister<OrbitCam> orbitCamType("OrbitCam");
}  // namespace

}  // namespace sp
