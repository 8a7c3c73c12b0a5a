#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// Walks its object toward a destination on the ground: every frame it moves over the horizontal
// plane at `speed` units per second of game time, turned to face its travel, until it is within
// `stoppingDistance`. Disabled, it stands, and it forgets its destination.
class NavAgent : public Component {
 public:
  float speed = 3.5f;
  float stoppingDistance = 0.0f;

  void setDestination(const glm::vec3& destination);
  void resetPath();
  bool hasPath() const { return hasPath_; }
  glm::vec3 destination() const { return destination_; }
  // Horizontal distance left to the destination (0 without one).
  float remainingDistance() const;
  bool arrived() const { return hasPath_ && remainingDistance() <= stoppingDistance; }

  void onUpdate() override;
  void onDisabled() override;
  static void describe(TypeBuilder<NavAgent>& t);

 private:
  glm::vec3 destination_{0.0f};
  bool hasPath_ = false;
};

}  // namespace sp
