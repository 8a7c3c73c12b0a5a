#pragma once

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// A view into the scene. Headless nothing is drawn; the lens state is what controllers change.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees

  static void describe(TypeBuilder<Camera>& t);
};

}  // namespace sp
