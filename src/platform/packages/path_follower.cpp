#include "platform/packages/path_follower.h"

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"

namespace sp {
namespace {
constexpr float kArrived = 1e-4f;
constexpr float kTimeEpsilon = 1e-6f;
}  // namespace

void PathFollower::stop() {
  if (stopped_) return;  // asked every step by those that keep it stopped
  stopped_ = true;
  setResting(true);  // for good: nothing starts a stopped follower again
}

void PathFollower::pause(float duration) {
  paused_ = true;
  pauseLeft_ = duration > 0 ? duration : 0;
}

void PathFollower::resume() {
  paused_ = false;
  pauseLeft_ = 0;
}

std::vector<glm::vec3> PathFollower::waypoints() const {
  if (GameObject* p = path.get()) {
    std::vector<glm::vec3> out;
    out.reserve(p->children().size());
    for (const GameObject* child : p->children()) out.push_back(child->transform().position());
    return out;
  }
  return points;
}

void PathFollower::onUpdate() {
  if (stopped_ || finished_) return;
  float dt = engine().deltaTime();
  if (dt <= 0) return;
  if (paused_) {
    if (pauseLeft_ <= 0) return;
    pauseLeft_ -= dt;
    if (pauseLeft_ > kTimeEpsilon) return;
    dt = -pauseLeft_;  // what is left of this frame after the pause
    resume();
  }
  // The points of waypoints(), read in place: the path's children do not move while this runs.
  const GameObject* pathObject = path.get();
  const std::size_t count = pathObject ? pathObject->children().size() : points.size();
  const auto point = [&](std::size_t i) {
    return pathObject ? pathObject->children()[i]->transform().position() : points[i];
  };
  if (count == 0 || speed <= 0) return;
  if (target_ >= count) target_ = 0;

  float budget = speed * dt;
  if (budget <= 0) return;
  glm::vec3 position = transform().position();
  glm::vec3 heading{0.0f};
  // Go as far as this frame's distance reaches, turning at every point passed. Points that lie
  // on top of each other cost nothing; a whole lap of them ends the frame.
  std::size_t emptyLegs = 0;
  while (budget > 0 && emptyLegs <= count) {
    const glm::vec3 target = point(target_);
    const glm::vec3 toTarget = target - position;
    const float distance = glm::length(toTarget);
    if (distance > kArrived) {
      heading = toTarget / distance;
      emptyLegs = 0;
      if (distance > budget) {
        position += heading * budget;
        break;
      }
      budget -= distance;
    } else {
      ++emptyLegs;
    }
    position = target;
    if (target_ + 1 < count) {
      ++target_;
    } else if (loop) {
      target_ = 0;
    } else {
      finished_ = true;
      setResting(true);
      break;
    }
  }
  transform().setPosition(position);
  if (glm::length(heading) > 0) transform().setRotation(lookRotation(heading));
}

void PathFollower::describe(TypeBuilder<PathFollower>& t) {
  t.field("path", &PathFollower::path);
  t.field("points", &PathFollower::points);
  t.field("speed", &PathFollower::speed);
  t.field("loop", &PathFollower::loop);
  t.op("stop", &PathFollower::stop);
  t.op("pause", &PathFollower::pause);
  t.op("resume", &PathFollower::resume);
}

namespace {
const AutoRegister<PathFollower> reg("PathFollower");
}  // namespace

}  // namespace sp
