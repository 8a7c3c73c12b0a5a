#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "platform/engine/binding.h"
#include "platform/engine/component.h"
#include "platform/engine/field_traits.h"

namespace sp {

template <class T>
class TypeBuilder;

enum class StatModify { Subtract = 0, Add = 1, Set = 2, Multiply = 3, Divide = 4 };

// Which stat a hit changes, how and by how much.
// JSON: {"stat": "Health", "modify": "Subtract", "value": 10} ("modify" defaults to Subtract).
struct StatModifier {
  std::string stat = "Health";
  StatModify modify = StatModify::Subtract;
  float value = 0;

  // The stat after the change (division by 0 leaves it as it was).
  float apply(float current) const;
};

template <>
struct FieldTraits<StatModifier> {
  static constexpr const char* kind = "stat modifier";
  static Value toValue(const StatModifier& m);
  static std::string fromValue(const Value& v, StatModifier& out);
  static std::string fromJson(const nlohmann::json& j, StatModifier& out, const RefResolver& refs);
};

// The horse's health as a stat that hits modify. At 0 it dies once and runs onDeath.
class Damageable : public Component {
 public:
  std::string healthStat = "Health";
  float health = 100.0f;
  float maxHealth = 100.0f;
  float damageMultiplier = 1.0f;    // applied to the change when the hit asks for it
  float criticalMultiplier = 2.0f;  // applied to the change of a critical hit
  std::vector<OpBinding> onDeath;

  // Applies `modifier` to the health stat (a modifier of another stat changes nothing); with
  // `react` the animator on this object gets the trigger "Damaged".
  void receiveDamage(const glm::vec3& direction, GameObject* damager, const StatModifier& modifier,
                     bool critical, bool react, bool damageeMultiplier);

  bool isDead() const { return dead_; }
  int hitCount() const { return hits_; }
  glm::vec3 lastDirection() const { return lastDirection_; }
  GameObject* lastDamager() const { return lastDamager_.get(); }

  static void describe(TypeBuilder<Damageable>& t);

 private:
  bool dead_ = false;
  int hits_ = 0;
  glm::vec3 lastDirection_{0.0f};
  Handle<GameObject> lastDamager_;
};

}  // namespace sp
