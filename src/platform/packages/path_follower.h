#pragma once

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// Moves its object along an authored path at `speed` units per second of game time, facing its
// direction of travel. The path is the children of `path` (their world positions, in order) or,
// without a path object, `points` (world positions). It starts toward the first point from where
// the object stands; at the end it starts over when `loop` is set, else it halts there.
class PathFollower : public Component {
 public:
  Handle<GameObject> path;
  std::vector<glm::vec3> points;
  float speed = 5.0f;
  bool loop = true;

  // No further movement, for good.
  void stop();
  // Holds the movement for `duration` seconds of game time; 0 holds it until resume().
  void pause(float duration);
  void resume();

  bool stopped() const { return stopped_; }
  bool paused() const { return paused_; }
  bool finished() const { return finished_; }
  std::size_t targetIndex() const { return target_; }
  // The path's points in world positions, as the mover follows them now.
  std::vector<glm::vec3> waypoints() const;

  void onUpdate() override;
  static void describe(TypeBuilder<PathFollower>& t);

 private:
  std::size_t target_ = 0;
  bool stopped_ = false;
  bool paused_ = false;
  bool finished_ = false;
  float pauseLeft_ = 0;  // 0 while paused: until resumed
};

}  // namespace sp
