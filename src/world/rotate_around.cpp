/*
 * Moves a prop in a circle around a point taken once at start, at a speed that does not depend on
 * the frame rate.
 */
#include "world/rotate_around.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registration.h"

namespace sp {
namespace {
// With the default speedMod of 10 this gives 200 degrees per second, one lap in 1.8 s.
constexpr float kDegreesPerSpeedUnit = 20.0f;
}  // namespace

void RotateAround::onStart() {
  GameObject* centre = target.get();
  if (!centre) {
    report_.error(*this, "target", "is not set: the prop has nothing to circle");
    return;
  }
  point = centre->transform().position();
  // Set only once the point is known; without a target onUpdate returns early instead of circling
  // the default point at the origin.
  hasPivot_ = true;
  transform().lookAt(point);
}

void RotateAround::onUpdate() {
  if (!hasPivot_) return;
  transform().rotateAround(point, {0, 1, 0},
                           kDegreesPerSpeedUnit * speedMod * engine().deltaTime());
}

void RotateAround::describe(TypeBuilder<RotateAround>& t) {
  t.field("target", &RotateAround::target);
  t.field("speedMod", &RotateAround::speedMod);
  t.validate([](const RotateAround& self, std::vector<std::string>& problems) {
    if (!self.target)
      problems.emplace_back("field target: not set, the prop has nothing to circle");
  });
}

namespace {
const AutoRegister<RotateAround> rotateAroundType("RotateAround");
}  // namespace

}  // namespace sp
