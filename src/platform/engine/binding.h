#pragma once

#include <string>

#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/value.h"

namespace sp {

class Component;

// A named operation of a component, with an optional argument, wired in a scene file:
//   {"target": 12, "component": "GamePlayManager", "op": "toggleRatePanel", "arg": true}
// (target is the id of the object carrying the component).
struct OpBinding {
  Handle<Component> target;
  std::string op;
  Value arg;

  // Empty on success, else why it could not run.
  std::string run() const;
};

// Reads the target object's component and the operation name of a binding written as
// {"target": id, "component": "Type", "op": "name"}. Empty on success, else what is wrong.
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
