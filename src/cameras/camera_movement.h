#pragma once

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// Free-fly camera: scroll to rise and advance, arrow keys to slide, drag to look around.
class CameraMovement : public Component {
 public:
  float minY = -45;
  float maxY = 45;
  float sensX = 100;
  float sensY = 100;
  float minX = -360;
  float maxX = 360;

  void onUpdate() override;
  static void describe(TypeBuilder<CameraMovement>& t);

 private:
  float speed = 2;
  float zoomSpeed = 2;
  float rotationX = 0;
  float rotationY = 0;
};

}  // namespace sp
