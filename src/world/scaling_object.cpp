/*
 * Makes an object pulse by moving its scale towards a target and choosing a new target on arrival.
 * onStart must run first, because it records the object's own scale, which every later target
 * multiplies.
 */
#include "world/scaling_object.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/engine/transform.h"

namespace sp {
namespace {
// Compared with a squared length, so it stands for a distance of 0.00001.
constexpr float kSameScale = 1e-10f;

bool sameScale(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d) < kSameScale;
}

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
  const glm::vec3 d = to - from;
  const float distance = glm::length(d);
  // Returning `to` itself ends the move exactly on the target, and the zero test keeps the
  // division below from dividing by 0.
  if (distance <= maxStep || distance == 0.0f) return to;
  return from + d / distance * maxStep;
}
}  // namespace

void ScalingObject::onStart() {
  baseScale = transform().localScale();
  transform().setLocalScale(baseScale * startSize);
  currScale = startSize;
  targetScale = baseScale * startSize;
}

void ScalingObject::onUpdate() {
  const glm::vec3 scale =
      moveTowards(transform().localScale(), targetScale, speed * engine().deltaTime());
  transform().setLocalScale(scale);
  // With the defaults, arriving at 1.2 sets the target back to 1. Arriving at 1 passes both tests,
  // and the second sets the target to 1.2 again.
  if (sameScale(scale, targetScale)) ChangeSize(false);
  if (sameScale(scale, baseScale)) ChangeSize(true);
}

void ScalingObject::ChangeSize(bool bigger) {
  currScale += bigger ? 1.0f : -1.0f;
  float low = minSize, high = maxSize;
  // std::clamp is undefined when low is above high, so the bounds are swapped first.
  if (low > high) {
    report_.error(*this, "minSize", "is above maxSize: the two bounds are taken the other way");
    std::swap(low, high);
  }
  // The step of 1 is wider than the default range, so it lands on a bound: 1 + 1 becomes 1.2, and
  // 1.2 - 1 becomes 1.
  currScale = std::clamp(currScale, low, high);
  targetScale = baseScale * currScale;
}

void ScalingObject::describe(TypeBuilder<ScalingObject>& t) {
  t.field("startSize", &ScalingObject::startSize);
  t.field("minSize", &ScalingObject::minSize);
  t.field("maxSize", &ScalingObject::maxSize);
  t.field("speed", &ScalingObject::speed);
  t.op("ChangeSize", &ScalingObject::ChangeSize);
  t.validate([](const ScalingObject& self, std::vector<std::string>& problems) {
    if (self.minSize > self.maxSize) problems.emplace_back("field minSize: above maxSize");
  });
}

namespace {
const AutoRegister<ScalingObject> scalingObjectType("ScalingObject");
}  // namespace

}  // namespace sp
