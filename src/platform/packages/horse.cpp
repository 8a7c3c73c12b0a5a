/*
 * Resolves the horse's links to its rider and its seat, and declares `speed` and `seat` as fields;
 * the rider link is not declared.
 */
#include "platform/packages/horse.h"

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/packages/rider_controller.h"

namespace sp {

RiderController* Horse::rider() const {
  return rider_.get();
}

GameObject& Horse::seatObject() const {
  // A seat handle that resolves to nothing falls back to the horse, so callers always get an
  // object.
  GameObject* s = seat.get();
  return s ? *s : gameObject();
}

void Horse::describe(TypeBuilder<Horse>& t) {
  t.field("speed", &Horse::speed);
  t.field("seat", &Horse::seat);
}

namespace {
const AutoRegister<Horse> reg("Horse");
}  // namespace

}  // namespace sp
