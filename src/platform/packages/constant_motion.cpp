/*
 * Scales two per-second velocities by the frame's game time and applies them to the object's
 * transform, and can switch such components on or off across a subtree.
 */
#include "platform/packages/constant_motion.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registration.h"

namespace sp {

void ConstantMotion::onUpdate() {
  const float dt = engine().deltaTime();
  if (dt <= 0) return;
  // Moving before turning makes local motion follow the orientation from the start of the step. At
  // 90 degrees per second, a 0.02 s step turns by 1.8 degrees.
  transform().translate(velocity * dt, local);
  transform().rotate(angularVelocity * dt, local);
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
