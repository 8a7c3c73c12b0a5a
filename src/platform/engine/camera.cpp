/*
 * Registers the camera type and exposes its field of view by name.
 */
#include "platform/engine/camera.h"

#include "platform/engine/registration.h"

namespace sp {

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView);
}

namespace {
const AutoRegister<Camera> cameraType("Camera");
}  // namespace

}  // namespace sp
