#include "app/autopilot/steering.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace sp::autopilot {
namespace {

constexpr const char* kHorizontalAxis = "Horizontal";
constexpr const char* kVerticalAxis = "Vertical";
constexpr float kTooClose = 1e-3f;

glm::vec2 flat(const glm::vec3& v) {
  return {v.x, v.z};
}

}  // namespace

glm::vec2 stickToward(const glm::vec3& from, const glm::vec3& to, const glm::vec3& heading) {
  const glm::vec2 way = flat(to) - flat(from);
  glm::vec2 forward = flat(heading);
  if (glm::length(way) < kTooClose) return glm::vec2(0.0f);
  forward = glm::length(forward) < kTooClose ? glm::vec2(0, 1) : glm::normalize(forward);
  // The stick's right is the camera's right on the ground: up × forward.
  const glm::vec2 right{forward.y, -forward.x};
  const glm::vec2 direction = glm::normalize(way);
  return {glm::dot(direction, right), glm::dot(direction, forward)};
}

bool Pilot::steerTo(const glm::vec3& target, float radius) {
  const auto rider = view_.riderPosition();
  if (!rider) {
    release();
    return false;
  }
  const float distance = glm::length(flat(target) - flat(*rider));
  if (distance <= radius) {
    release();
    return true;
  }
  // Ease off on the last stretch so that a fast mount does not run past a small goal.
  const float push = std::clamp((distance - radius) / std::max(radius, 1.0f), 0.25f, 1.0f);
  setStick(stickToward(*rider, target, view_.cameraHeading()) * push);
  return false;
}

void Pilot::release() {
  setStick(glm::vec2(0.0f));
}

void Pilot::setStick(const glm::vec2& stick) {
  controls_.setAxis(kHorizontalAxis, stick.x);
  controls_.setAxis(kVerticalAxis, stick.y);
}

}  // namespace sp::autopilot
