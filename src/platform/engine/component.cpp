/*
 * Passes a component's requests to the engine, which it reaches through its object, so the
 * component must be attached first.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace sp {

Transform& Component::transform() const {
  return object_->transform();
}

Engine& Component::engine() const {
  return object_->engine();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an object, or once destroyed, only the flag changes; engine() would dereference a null
  // object_.
  if (object_ && !destroyed_) engine().componentEnabledChanged(*this);
}

void Component::invoke(std::string_view op, float delay, std::vector<Value> args, CallSite caller) {
  engine().invoke(*this, op, delay, std::move(args), caller);
}

void Component::setResting(bool resting) {
  if (resting_ == resting) return;
  resting_ = resting;
  engine().restingChanged(*this);
}

void Component::startRoutine(Routine routine) {
  engine().startRoutine(*this, std::move(routine));
}

}  // namespace sp
