/*
 * Turns a pointer's press and release into runs of two binding lists, with one held flag pairing
 * them. A release checks only that flag, so a control made non-interactable while held still runs
 * its release bindings.
 */
#include "platform/engine/hold_control.h"

#include <fmt/format.h>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/screen_layout_fields.h"

namespace sp {

std::string HoldControl::pointerDown() {
  if (!isActiveAndEnabled()) return fmt::format("control \"{}\" is hidden", gameObject().name());
  if (!interactable) return fmt::format("control \"{}\" is not interactable", gameObject().name());
  if (held_) return {};
  // Set before the bindings run, so one that presses again finds the control held and does not
  // start them anew.
  held_ = true;
  // Keeps the control alive should a binding drop the last other reference to it.
  const auto self = shared_from_this();
  runBindings(onPointerDown, gameObject().name());
  return {};
}

std::string HoldControl::pointerUp() {
  if (!held_) return {};
  // Cleared first: a release binding that disables the control comes back through onDisabled and
  // finds nothing to release.
  held_ = false;
  const auto self = shared_from_this();
  runBindings(onPointerUp, gameObject().name());
  return {};
}

// A hidden control lets go of the pointer, as a finger lifted off it would.
void HoldControl::onDisabled() {
  pointerUp();
}

void HoldControl::describe(TypeBuilder<HoldControl>& t) {
  t.field("interactable", &HoldControl::interactable);
  t.field("onPointerDown", &HoldControl::onPointerDown);
  t.field("onPointerUp", &HoldControl::onPointerUp);
  describeLayout(t);
  t.op("pointerDown", &HoldControl::pointerDown);
  t.op("pointerUp", &HoldControl::pointerUp);
}

namespace {
const AutoRegister<HoldControl> holdControlType("HoldControl");
}  // namespace

}  // namespace sp
