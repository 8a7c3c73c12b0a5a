/*
 * Compares the spacing of two fingers before and after their last movement and widens or narrows
 * the field of view to match. Any other number of touches leaves only the final clamp, which runs
 * in each update that has a camera.
 */
#include "cameras/zoom_in_zoom_out.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {

// Replaces whatever mainCamera was set to with the camera on this object.
void ZoomInZoomOut::onStart() {
  mainCamera = Handle<Camera>(getComponent<Camera>());
}

void ZoomInZoomOut::onUpdate() {
  Camera* camera = mainCamera.get();
  if (!camera) {
    problems_.error("ZoomInZoomOut on \"{}\": no camera on the object", gameObject().name());
    return;
  }
  const auto& touches = engine().input().touches();
  if (touches.size() == 2) {
    const Touch& first = touches[0];
    const Touch& second = touches[1];
    firstTouchPrevPos = first.position - first.deltaPosition;
    secondTouchPrevPos = second.position - second.deltaPosition;
    touchesPrevPosDifference = glm::length(firstTouchPrevPos - secondTouchPrevPos);
    touchesCurPosDifference = glm::length(first.position - second.position);
    // The amount comes from the relative finger movement, the sign from the spacing: moves of
    // (-10, 0) and (10, 0) that spread the fingers give 20 * 0.1 = 2 degrees less.
    zoomModifier = glm::length(first.deltaPosition - second.deltaPosition) * zoomModifierSpeed;
    if (touchesPrevPosDifference > touchesCurPosDifference) camera->fieldOfView += zoomModifier;
    if (touchesPrevPosDifference < touchesCurPosDifference) camera->fieldOfView -= zoomModifier;
  }
  camera->fieldOfView = std::clamp(camera->fieldOfView, kMinFieldOfView, kMaxFieldOfView);
}

void ZoomInZoomOut::describe(TypeBuilder<ZoomInZoomOut>& t) {
  t.field("mainCamera", &ZoomInZoomOut::mainCamera);
}

namespace {
const AutoRegister<ZoomInZoomOut> zoomType("ZoomInZoomOut");
}  // namespace

}  // namespace sp
