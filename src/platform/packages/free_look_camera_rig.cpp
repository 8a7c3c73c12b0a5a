#include "platform/packages/free_look_camera_rig.h"

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"

namespace sp {

void FreeLookCameraRig::onStart() {}

void FreeLookCameraRig::onLateUpdate() {}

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
