/*
 * Names the cause of a lost try by testing in a fixed order: the timeout flag, then death and the
 * river for the enabled rider motors.
 */
#include "app/autopilot/failure_cause.h"

#include "platform/engine/engine.h"
#include "platform/packages/rider_controller.h"
#include "platform/packages/rider_motor.h"

namespace sp::autopilot {
namespace {

constexpr float kRiverFrom = 60.0f;  // the water starts at this x along the whole district

}  // namespace

std::string failureCause(const Engine& engine, bool timedOut) {
  if (timedOut) return "timeout";
  for (const RiderMotor* motor : engine.findObjectsOfType<RiderMotor>()) {
    if (!motor->isActiveAndEnabled()) continue;
    const auto* rider = motor->getComponent<RiderController>();
    // Tested before the river: a rider dead at x 65 is a "death".
    if (rider && (rider->isDead() || rider->currentHealth <= 0)) return "death";
    if (motor->transform().position().x >= kRiverFrom) return "river";
  }
  return "other";
}

}  // namespace sp::autopilot
