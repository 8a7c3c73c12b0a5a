#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;

// A marker or prop that pulses between `minSize` and `maxSize` times its own scale, changing by
// at most `speed` (length of the scale vector) per second of game time.
class ScalingObject : public Component {
 public:
  float startSize = 1.0f;
  float minSize = 1.0f;
  float maxSize = 1.2f;
  float speed = 0.8f;

  void ChangeSize(bool bigger);
  glm::vec3 target() const { return targetScale; }

  void onStart() override;
  void onUpdate() override;
  static void describe(TypeBuilder<ScalingObject>& t);

 private:
  glm::vec3 baseScale{1.0f};
  glm::vec3 targetScale{1.0f};
  float currScale = 1.0f;
  ProblemLog report_;
};

}  // namespace sp
