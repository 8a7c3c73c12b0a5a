#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/value.h"

namespace sp {

class Component;

// A named operation of a component with its arguments, wired in a scene file:
//   {"target": "Controller", "component": "GamePlayManager", "op": "toggleRatePanel", "arg": true}
//   {"target": "Guard", "component": "EnemyAI", "op": "changeAnimatorBool", "args": ["isHit",
//   true]}
// (target is the path or id of the object carrying the component; "arg" is the one-argument
// form of "args").
struct OpBinding {
  Handle<Component> target;
  std::string op;
  std::vector<Value> args;

  // Empty on success, else why it could not run.
  std::string run() const;
};

// Runs bindings in order from a copy, so one that rewires or destroys their owner does not cut
// the rest short; each failure is logged under `owner`.
void runBindings(const std::vector<OpBinding>& bindings, std::string_view owner);

// Reads the target object's component and the operation name of a binding written as
// {"target": path or id, "component": "Type", "op": "name"}. Empty on success, else what is wrong.
std::string readBindingTarget(const nlohmann::json& j, const RefResolver& refs,
                              Component*& component, std::string& op);

template <>
struct FieldTraits<OpBinding> {
  static constexpr const char* kind = "binding";
  static Value toValue(const OpBinding& b);
  static std::string fromValue(const Value& v, OpBinding& out);
  static std::string fromJson(const nlohmann::json& j, OpBinding& out, const RefResolver& refs);
};

}  // namespace sp
