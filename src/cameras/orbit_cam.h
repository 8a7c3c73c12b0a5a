#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;

// Drag-to-orbit camera with inertia: a drag adds turning speed, which then dies away.
class OrbitCam : public Component {
 public:
  Handle<GameObject> target;
  float distance = 5;
  float xSpeed = 120;
  float ySpeed = 120;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float distanceMin = 0.5f;
  float distanceMax = 15;
  float smoothTime = 2;

  float yaw() const { return rotationYAxis; }
  float pitch() const { return rotationXAxis; }

  void onStart() override;
  void onLateUpdate() override;
  static void describe(TypeBuilder<OrbitCam>& t);

 private:
  float rotationYAxis = 0;
  float rotationXAxis = 0;
  float velocityX = 0;
  float velocityY = 0;
};

}  // namespace sp
