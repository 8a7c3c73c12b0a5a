#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// A light source. Headless nothing is lit; flashers switch a light by activating its object.
class Light : public Component {
 public:
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;

  static void describe(TypeBuilder<Light>& t);
};

}  // namespace sp
