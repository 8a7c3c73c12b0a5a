#include "platform/packages/constant_motion.h"

#include <bit>
#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registration.h"

namespace sp {

namespace {

bool sameBits(const glm::vec3& a, const glm::vec3& b) {
  for (int i = 0; i < 3; ++i)
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  return true;
}

}  // namespace

void ConstantMotion::onUpdate() {
  const float dt = engine().deltaTime();
  if (dt <= 0) return;
  // A still axis is left alone: moving by nothing would only shift the object by the rounding of
  // the round trip through its parent's space, and wheels that only spin are the common case.
  if (velocity != glm::vec3(0.0f)) transform().translate(velocity * dt, local);
  if (angularVelocity == glm::vec3(0.0f)) return;
  // Frames mostly last the same: the turn of the last one is usually this one's too (compared
  // to the bit, so that a zero's sign cannot pick the wrong rotation).
  const glm::vec3 degrees = angularVelocity * dt;
  if (!turnKnown_ || !sameBits(degrees, turnDegrees_)) {
    turnKnown_ = true;
    turnDegrees_ = degrees;
    turn_ = quatFromEuler(degrees);
  }
  transform().turnBy(turn_, local);
}

void setConstantMotionEnabled(GameObject& root, bool enabled) {
  for (ConstantMotion* motion : root.getComponentsInChildren<ConstantMotion>(true))
    motion->setEnabled(enabled);
}

void ConstantMotion::describe(TypeBuilder<ConstantMotion>& t) {
  t.field("velocity", &ConstantMotion::velocity);
  t.field("angularVelocity", &ConstantMotion::angularVelocity);
  t.field("local", &ConstantMotion::local);
}

namespace {
const AutoRegister<ConstantMotion> reg("ConstantMotion");
}  // namespace

}  // namespace sp
