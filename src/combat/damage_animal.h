#pragma once

#include "platform/engine/component.h"
#include "platform/packages/damageable.h"
#include "platform/packages/hit_receiver.h"

namespace sp {

template <class T>
class TypeBuilder;

// Turns a hit reported by the rider's weapons into damage on the horse's damageable: the one on
// the hit object or its nearest ancestor.
class DamageAnimal : public Component {
 public:
  StatModifier stat;

  void DealDamage(const DamageRecord& damage);
  static void describe(TypeBuilder<DamageAnimal>& t);
};

}  // namespace sp
