#include "world/upright_vehicles.h"

#include "platform/engine/registration.h"
#include "platform/engine/transform.h"

namespace sp {
namespace {
// Both run after the movers of the frame, so what is drawn is upright.
constexpr int kAfterMovers = 100;
}  // namespace

void StraightTraffic::onUpdate() {
  const float yaw = yawFromQuat(transform().localRotation());
  transform().setLocalEulerAngles({0, yaw, 0});
}

void StraightTraffic::describe(TypeBuilder<StraightTraffic>& t) {
  t.order(kAfterMovers);
}

void StraightTram::onUpdate() {
  transform().setLocalEulerAngles({0, 90, 0});
}

void StraightTram::describe(TypeBuilder<StraightTram>& t) {
  t.order(kAfterMovers);
}

namespace {
const AutoRegister<StraightTraffic> straightTrafficType("StraightTraffic");
const AutoRegister<StraightTram> straightTramType("StraightTram");
}  // namespace

}  // namespace sp
