#pragma once

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/field_traits.h"
#include "platform/engine/game_object.h"

namespace sp {

// What a weapon of the rider reports about one hit.
struct DamageRecord {
  Handle<GameObject> receiver;  // the object whose collider was hit
  Handle<GameObject> sender;    // the object that dealt the damage
  int amount = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};

  Transform* receiverTransform() const {
    GameObject* o = receiver.get();
    return o ? &o->transform() : nullptr;
  }
};

// Implemented by components that take the rider's shots (enemies, targets). A shot calls it on
// every such component of the nearest object, from the collider's object up, that has one.
class HitReceiver {
 public:
  virtual ~HitReceiver() = default;
  virtual void onHit(int damage) = 0;
};

// Calls every hit receiver on the nearest object (from `hit` up) that has any; false when none.
bool deliverHit(GameObject& hit, int damage);

// A hit notification wired in a scene file to an operation that takes a damage record:
//   {"target": 7, "component": "DamageAnimal", "op": "DealDamage"}
// Such operations are declared with DamageOpRegister next to their component.
struct DamageBinding {
  Handle<Component> target;
  std::string op;

  // Empty on success, else why it could not run.
  std::string run(const DamageRecord& record) const;
};

// Runs every binding of a notification in order (errors are logged).
void notify(const std::vector<DamageBinding>& bindings, const DamageRecord& record);

template <>
struct FieldTraits<DamageBinding> {
  static constexpr const char* kind = "damage binding";
  static Value toValue(const DamageBinding& b);
  static std::string fromValue(const Value& v, DamageBinding& out);
  static std::string fromJson(const nlohmann::json& j, DamageBinding& out, const RefResolver& refs);
};

namespace detail {
using DamageOp = std::function<bool(Component&, const DamageRecord&)>;  // false: wrong kind
void addDamageOp(const std::string& op, DamageOp call);
}  // namespace detail

// Declares `op` of component type T as taking a damage record, so that scene files can bind
// hit notifications to it:  const DamageOpRegister<DamageAnimal> reg("DealDamage",
// &DamageAnimal::DealDamage);
template <class T>
struct DamageOpRegister {
  DamageOpRegister(const char* op, void (T::*fn)(const DamageRecord&)) {
    detail::addDamageOp(op, [fn](Component& c, const DamageRecord& record) {
      T* self = dynamic_cast<T*>(&c);
      if (!self) return false;
      (self->*fn)(record);
      return true;
    });
  }
};

}  // namespace sp
