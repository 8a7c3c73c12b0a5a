/*
 * Turns places in the world into joystick axes and shoot-button presses. A way to a goal is
 * flattened to x and z, expressed relative to the camera's heading, shortened near the goal and
 * written to both axes. The stick is written again on every call, while the shoot button remembers
 * its state and passes on changes alone.
 */
#include "app/autopilot/steering.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace sp::autopilot {
namespace {

constexpr const char* kHorizontalAxis = "Horizontal";
constexpr const char* kVerticalAxis = "Vertical";
constexpr const char* kShootButton = "RT";
constexpr float kTooClose = 1e-3f;

}  // namespace

glm::vec2 onGround(const glm::vec3& v) {
  return {v.x, v.z};
}

void setStick(PlayerControls& controls, const glm::vec2& stick) {
  controls.setAxis(kHorizontalAxis, stick.x);
  controls.setAxis(kVerticalAxis, stick.y);
}

void ShootButton::hold(bool on) {
  if (on == held_) return;
  held_ = on;
  if (on)
    controls_.pressButton(kShootButton);
  else
    controls_.releaseButton(kShootButton);
}

glm::vec2 stickToward(const glm::vec3& from, const glm::vec3& to, const glm::vec3& heading) {
  const glm::vec2 way = onGround(to) - onGround(from);
  glm::vec2 forward = onGround(heading);
  if (glm::length(way) < kTooClose) return glm::vec2(0.0f);
  // A camera that looks straight down has no direction on the ground, and normalizing a zero
  // vector would divide by zero, so world +z serves as forward.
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
  return steerFrom(*rider, target, radius);
}

bool Pilot::steerFrom(const glm::vec3& rider, const glm::vec3& target, float radius) {
  const float distance = glm::length(onGround(target) - onGround(rider));
  if (distance <= radius) {
    release();
    return true;
  }
  // Ease off on the last stretch so that a fast mount does not run past a small goal.
  const float push = std::clamp((distance - radius) / std::max(radius, 1.0f), 0.25f, 1.0f);
  // With radius 4 and distance 6 the push is (6 - 4) / 4 = 0.5. The floor of 0.25 keeps the rider
  // moving up to the edge of the radius.
  setStick(controls_, stickToward(rider, target, view_.cameraHeading()) * push);
  return false;
}

void Pilot::release() {
  setStick(controls_, glm::vec2(0.0f));
}

}  // namespace sp::autopilot
