/*
 * Answers a reported hit by damaging the Damageable found from the receiver upward. Of the record
 * only the receiver is read: the damage comes from stat and the direction from this object's
 * forward. A hit without a receiver or Damageable is dropped silently.
 */
#include "combat/damage_animal.h"

#include "platform/engine/registration.h"

namespace sp {

void DamageAnimal::DealDamage(const DamageRecord& damage) {
  GameObject* receiver = damage.receiver.get();
  Damageable* damageable = receiver ? receiver->getComponentInParent<Damageable>() : nullptr;
  if (!damageable) return;
  damageable->receiveDamage(transform().forward(), &gameObject(), stat, false, true, false);
}

void DamageAnimal::describe(TypeBuilder<DamageAnimal>& t) {
  t.field("stat", &DamageAnimal::stat);
}

namespace {
const AutoRegister<DamageAnimal> reg("DamageAnimal");
const DamageOpRegister<DamageAnimal> dealDamage("DealDamage", &DamageAnimal::DealDamage);
}  // namespace

}  // namespace sp
