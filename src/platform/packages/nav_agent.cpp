/*
 * Moves an object in a straight line toward a destination, without looking for a way around
 * obstacles. setDestination only stores the goal; onUpdate takes one step per frame, and resetPath
 * or disabling the agent drops the goal.
 */
#include "platform/packages/nav_agent.h"

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"

namespace sp {
namespace {

// Height is left out of both distance and heading, so the object keeps its own y.
glm::vec3 flat(const glm::vec3& v) {
  return {v.x, 0.0f, v.z};
}

}  // namespace

void NavAgent::setDestination(const glm::vec3& destination) {
  destination_ = destination;
  hasPath_ = true;
}

void NavAgent::resetPath() {
  hasPath_ = false;
}

float NavAgent::remainingDistance() const {
  if (!hasPath_) return 0;
  return glm::length(flat(destination_ - transform().position()));
}

void NavAgent::onUpdate() {
  const float dt = engine().deltaTime();
  if (!hasPath_ || dt <= 0 || speed <= 0) return;
  const glm::vec3 position = transform().position();
  const glm::vec3 toGoal = flat(destination_ - position);
  const float distance = glm::length(toGoal);
  // Also keeps the division below from a zero length. The path is kept on arrival, so the agent
  // walks again if it is moved away.
  if (distance <= stoppingDistance || distance <= 1e-5f) return;
  const glm::vec3 heading = toGoal / distance;
  // Prevents overshoot: at speed 3.5, dt 0.1, distance 2.2 and stoppingDistance 2, the step is 0.2
  // instead of 0.35.
  const float step = std::min(speed * dt, distance - stoppingDistance);
  transform().setPosition(position + heading * step);
  transform().setRotation(lookRotation(heading));
}

void NavAgent::onDisabled() {
  hasPath_ = false;
}

void NavAgent::describe(TypeBuilder<NavAgent>& t) {
  t.field("speed", &NavAgent::speed);
  t.field("stoppingDistance", &NavAgent::stoppingDistance);
  t.op("resetPath", &NavAgent::resetPath);
}

namespace {
const AutoRegister<NavAgent> reg("NavAgent");
}  // namespace

}  // namespace sp
