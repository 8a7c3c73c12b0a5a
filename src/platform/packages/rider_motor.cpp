#include "platform/packages/rider_motor.h"

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"

namespace sp {

glm::vec3 RiderMotor::desiredVelocity() const {
  return glm::vec3(0.0f);
}

void RiderMotor::onUpdate() {}

void RiderMotor::describe(TypeBuilder<RiderMotor>& t) {
  t.field("camera", &RiderMotor::camera);
  t.field("horizontalAxis", &RiderMotor::horizontalAxis);
  t.field("verticalAxis", &RiderMotor::verticalAxis);
  t.field("runSpeed", &RiderMotor::runSpeed);
  t.field("walkSpeed", &RiderMotor::walkSpeed);
  t.field("walkByDefaultWhileStrafing", &RiderMotor::walkByDefaultWhileStrafing);
  t.field("strafing", &RiderMotor::strafing);
  t.op("setWalkByDefaultWhileStrafing", &RiderMotor::setWalkByDefaultWhileStrafing);
  t.op("setStrafing", &RiderMotor::setStrafing);
}

namespace {
const AutoRegister<RiderMotor> reg("RiderMotor");
}  // namespace

}  // namespace sp
