/*
 * Keeps the health of an object that takes hits and works out what each hit does to it.
 * receiveDamage asks the modifier for the new health, scales the difference from the old one,
 * clamps the result and, once health is 0, marks the object dead and runs the onDeath bindings.
 * From then on hits are ignored, and nothing here clears the dead mark. Modifiers are read from
 * JSON key by key and cannot be set from a Value.
 */
#include "platform/packages/damageable.h"

#include <algorithm>
#include <cmath>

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

namespace {

constexpr std::pair<const char*, StatModify> kModifyNames[] = {
    {"Subtract", StatModify::Subtract}, {"Add", StatModify::Add},       {"Set", StatModify::Set},
    {"Multiply", StatModify::Multiply}, {"Divide", StatModify::Divide},
};

}  // namespace

// Reads into a local modifier and moves it to `out` only at the end, so a failed read leaves `out`
// untouched. Absent keys keep their defaults: {"value": 25} subtracts 25 from Health.
std::string FieldTraits<StatModifier>::fromJson(const nlohmann::json& j, StatModifier& out,
                                                const RefResolver& refs) {
  if (!j.is_object())
    return fmt::format("expected {{\"stat\": text, \"modify\": how, \"value\": number}}, found {}",
                       detail::describeJson(j));
  StatModifier m;
  if (j.contains("stat"))
    if (auto e = FieldTraits<std::string>::fromJson(j["stat"], m.stat, refs); !e.empty())
      return "stat: " + e;
  if (j.contains("modify")) {
    const auto& how = j["modify"];
    bool known = false;
    // Names match exactly, case included. The is_string test comes first because get throws on
    // another JSON type.
    for (const auto& [name, value] : kModifyNames)
      if (how.is_string() && how.get<std::string>() == name) {
        m.modify = value;
        known = true;
      }
    if (!known)
      return fmt::format("modify: expected Subtract, Add, Set, Multiply or Divide, found {}",
                         detail::describeJson(how));
  }
  if (j.contains("value"))
    if (auto e = FieldTraits<float>::fromJson(j["value"], m.value, refs); !e.empty())
      return "value: " + e;
  out = std::move(m);
  return {};
}

void Damageable::receiveDamage(const glm::vec3& direction, GameObject* damager,
                               const StatModifier& modifier, bool critical, bool react,
                               bool damageeMultiplier) {
  if (dead_) return;
  ++hits_;
  lastDirection_ = direction;
  lastDamager_ = Handle<GameObject>(damager);
  if (modifier.stat == healthStat) {
    // The multipliers scale the difference, so they work for every kind of modifier. From 100, a
    // critical Subtract 10 turns -10 into -20 and leaves 80; a critical Set 70 turns -30 into -60
    // and leaves 40.
    float change = modifier.apply(health) - health;
    if (critical) change *= criticalMultiplier;
    if (damageeMultiplier) change *= damageMultiplier;
    // An infinite or NaN change is dropped, because clamp would pass NaN on into health.
    if (std::isfinite(change)) health = std::clamp(health + change, 0.0f, maxHealth);
  }
  auto* animator = getComponent<Animator>();
  if (react && animator) animator->setTrigger("Damaged");
  if (health > 0) return;
  // Set before the bindings run, so that a handler dealing damage to this object again returns at
  // the top instead of starting a second death.
  dead_ = true;
  if (animator) animator->setBool("Death", true);
  // Runs a copy because a binding may change onDeath meanwhile. A failing binding is logged and
  // the next one still runs.
  for (const auto& binding : std::vector<OpBinding>(onDeath))
    if (auto error = binding.run(); !error.empty())
      logError("Damageable on \"{}\": {}", gameObject().name(), error);
}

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
