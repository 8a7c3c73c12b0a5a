#include "platform/packages/damageable.h"

#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {

float StatModifier::apply(float current) const {
  switch (modify) {
    case StatModify::Subtract:
      return current - value;
    case StatModify::Add:
      return current + value;
    case StatModify::Set:
      return value;
    case StatModify::Multiply:
      return current * value;
    case StatModify::Divide:
      return value == 0 ? current : current / value;
  }
  return current;
}

Value FieldTraits<StatModifier>::toValue(const StatModifier& m) {
  return Value(
      std::vector<Value>{Value(m.stat), Value(static_cast<int>(m.modify)), Value(m.value)});
}

std::string FieldTraits<StatModifier>::fromValue(const Value&, StatModifier&) {
  return "stat modifiers are authored in scene files";
}

std::string FieldTraits<StatModifier>::fromJson(const nlohmann::json&, StatModifier&,
                                                const RefResolver&) {
  return {};
}

void Damageable::receiveDamage(const glm::vec3&, GameObject*, const StatModifier&, bool, bool,
                               bool) {}

void Damageable::describe(TypeBuilder<Damageable>& t) {
  t.field("healthStat", &Damageable::healthStat);
  t.field("health", &Damageable::health);
  t.field("maxHealth", &Damageable::maxHealth);
  t.field("damageMultiplier", &Damageable::damageMultiplier);
  t.field("criticalMultiplier", &Damageable::criticalMultiplier);
  t.field("onDeath", &Damageable::onDeath);
}

namespace {
const AutoRegister<Damageable> reg("Damageable");
}  // namespace

}  // namespace sp
