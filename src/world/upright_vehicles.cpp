#include "world/upright_vehicles.h"

#include <bit>
#include <cstdint>

#include "platform/engine/registration.h"
#include "platform/engine/transform.h"

namespace sp {
namespace {
// Both run after the movers of the frame, so what is drawn is upright.
constexpr int kAfterMovers = 100;

bool sameBits(const glm::quat& a, const glm::quat& b) {
  for (int i = 0; i < 4; ++i)
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  return true;
}

}  // namespace

void StraightTraffic::onUpdate() {
  Transform& place = transform();
  const glm::quat now = place.localRotation();
  if (!known_ || !sameBits(now, from_)) {
    known_ = true;
    from_ = now;
    yaw_ = yawFromQuat(now);
  } else if (sameBits(now, levelled_)) {
    return;  // already level since the last frame: levelling it again changes nothing
  }
  place.setLocalEulerAngles({0, yaw_, 0});
  levelled_ = place.localRotation();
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
