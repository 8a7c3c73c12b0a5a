/*
 * Turns a slider value into a tilt of the fork while the hold control is pressed. liftMove copies
 * the slider into liftValue, and onUpdate applies that amount on each frame in which
 * GameConstants::entryCheck is false.
 */
#include "world/fork_lifter_controller.h"

#include "platform/engine/registration.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui.h"
#include "state/game_constants.h"

namespace sp {

void ForkLifterController::liftMove() {
  if (Slider* slider = forkSlider.get())
    liftValue = slider->value();
  else
    report_.error(*this, "forkSlider", "is not set in the scene");
}

void ForkLifterController::pointerDown() {
  // The flag is global: clearing it also lets CraneAnimations::onUpdate hold its joints.
  GameConstants::entryCheck = false;
}

void ForkLifterController::pointerUp() {
  if (Slider* slider = forkSlider.get())
    slider->setValue(0);
  else
    report_.error(*this, "forkSlider", "is not set in the scene");
  // Set outside the slider check, so releasing the control stops the tilt even when no slider is
  // wired.
  GameConstants::entryCheck = true;
}

// The tilt is per frame, not per second: it follows the frame rate and goes on at time scale 0.
void ForkLifterController::onUpdate() {
  if (GameConstants::entryCheck) return;
  transform().rotate({1, 0, 0}, liftValue, true);
}

void ForkLifterController::describe(TypeBuilder<ForkLifterController>& t) {
  t.field("forkSlider", &ForkLifterController::forkSlider);
  t.field("liftValue", &ForkLifterController::liftValue);
  t.op("liftMove", &ForkLifterController::liftMove);
  t.op("pointerDown", &ForkLifterController::pointerDown);
  t.op("pointerUp", &ForkLifterController::pointerUp);
  t.validate([](const ForkLifterController& self, std::vector<std::string>& problems) {
    requireSet(self.forkSlider, "forkSlider", problems);
  });
}

namespace {
const AutoRegister<ForkLifterController> forkLifterType("ForkLifterController");
}  // namespace

}  // namespace sp
