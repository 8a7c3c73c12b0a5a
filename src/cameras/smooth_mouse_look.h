#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

// Holds its object's local rotation at the start rotation turned by angles kept within limits.
class SmoothMouseLook : public Component {
 public:
  RotationAxes axes = RotationAxes::MouseXAndY;
  float minimumX = -360;
  float maximumX = 360;
  float minimumY = -60;
  float maximumY = 60;
  float sensitivityX = 15;
  float sensitivityY = 15;

  static float ClampAngle(float angle, float min, float max);

  void onStart() override;
  void onUpdate() override;
  static void describe(TypeBuilder<SmoothMouseLook>& t);

 private:
  float rotationX = 0;
  float rotationY = 0;
  glm::quat originalRotation{1, 0, 0, 0};
};

}  // namespace sp
