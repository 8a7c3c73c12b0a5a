#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// Moves its object by `velocity` units and turns it by `angularVelocity` degrees (Euler, about
// its own axes) per second of game time; in its own frame when `local`, else in world axes.
class ConstantMotion : public Component {
 public:
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};
  bool local = true;

  void onUpdate() override;
  static void describe(TypeBuilder<ConstantMotion>& t);

 private:
  bool turnKnown_ = false;
  glm::vec3 turnDegrees_{0.0f};  // the last frame's turn, in angles and as a rotation
  glm::quat turn_{1, 0, 0, 0};
};

// Enables or disables every constant-motion component on `root` and all its descendants,
// inactive ones included, so a part shown later moves (or stands) like the rest.
void setConstantMotionEnabled(GameObject& root, bool enabled);

}  // namespace sp
