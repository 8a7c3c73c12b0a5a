/*
 * Moves and turns the object straight from the input in each update. Scroll and arrow keys shift
 * it by steps, while a held pointer adds to two stored angles that then replace the whole local
 * rotation. The arrow step is scaled by the frame time, so speed is a rate per second.
 */
#include "cameras/camera_movement.h"

#include "cameras/camera_math.h"
#include "platform/engine/engine.h"
#include "platform/engine/registration.h"

namespace sp {

void CameraMovement::onUpdate() {
  Engine& e = engine();
  const Input& input = e.input();
  const float dt = e.deltaTime();
  const float rise = input.axis("Mouse ScrollWheel") * zoomSpeed;
  transform().translate({0, rise, rise});

  const float step = speed * dt;
  if (input.key("right")) transform().translate({step, 0, 0});
  if (input.key("left")) transform().translate({-step, 0, 0});
  if (input.key("up")) transform().translate({0, 0, step});
  if (input.key("down")) transform().translate({0, 0, -step});

  if (input.pointer(0)) {
    rotationX += input.axis("Mouse X") * sensX * dt;
    rotationY += input.axis("Mouse Y") * sensY * dt;
    // Limiting the stored angle itself means a drag past the limit leaves no excess to undo before
    // the view turns back.
    rotationY = clampRange(rotationY, minY, maxY);
    transform().setLocalEulerAngles({-rotationY, rotationX, 0});
  }
}

void CameraMovement::describe(TypeBuilder<CameraMovement>& t) {
  t.field("minY", &CameraMovement::minY);
  t.field("maxY", &CameraMovement::maxY);
  t.field("sensX", &CameraMovement::sensX);
  t.field("sensY", &CameraMovement::sensY);
  t.field("minX", &CameraMovement::minX);
  t.field("maxX", &CameraMovement::maxX);
}

namespace {
const AutoRegister<CameraMovement> cameraMovementType("CameraMovement");
}  // namespace

}  // namespace sp
