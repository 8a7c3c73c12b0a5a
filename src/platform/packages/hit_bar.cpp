/*
 * Turns hits into a falling slider value; a missing bar is logged for every hit, whatever its
 * damage.
 */
#include "platform/packages/hit_bar.h"

#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"

namespace sp {

void HitBar::onHit(int damage) {
  Slider* slider = bar.get();
  if (!slider) {
    logError("HitBar on {}: no bar", gameObject().name());
    return;
  }
  // Zero or negative damage is ignored, so a hit cannot refill the bar.
  if (damage > 0) slider->setValue(slider->value() - static_cast<float>(damage));
}

void HitBar::describe(TypeBuilder<HitBar>& t) {
  t.field("bar", &HitBar::bar);
}

namespace {
const AutoRegister<HitBar> reg("HitBar");
}  // namespace

}  // namespace sp
