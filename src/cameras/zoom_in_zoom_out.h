#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;
class Camera;

// Two-finger pinch zoom of the camera on the same object, within 45..70 degrees of view.
class ZoomInZoomOut : public Component {
 public:
  static constexpr float kMinFieldOfView = 45;
  static constexpr float kMaxFieldOfView = 70;

  Handle<Camera> mainCamera;

  void onStart() override;
  void onUpdate() override;
  static void describe(TypeBuilder<ZoomInZoomOut>& t);

 private:
  float zoomModifierSpeed = 0.1f;
  glm::vec2 firstTouchPrevPos{0.0f};
  glm::vec2 secondTouchPrevPos{0.0f};
  float touchesPrevPosDifference = 0;
  float touchesCurPosDifference = 0;
  float zoomModifier = 0;
  ProblemLog problems_;
};

}  // namespace sp
