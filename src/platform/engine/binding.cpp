/*
 * Wires operations of components from JSON and runs them later by name. Loading resolves the
 * target object, its component and the operation, then checks the arguments, so mistakes surface
 * at load. Running looks the target up again through its handle, as it may have gone since.
 */
#include "platform/engine/binding.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/asset_json.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"

namespace sp {
namespace {

// The integer test must precede the general number test, which also accepts integers: 3 stays an
// integer, while 3.0 becomes a double.
std::string argFromJson(const nlohmann::json& j, Value& out) {
  if (j.is_null())
    out = Value();
  else if (j.is_boolean())
    out = Value(j.get<bool>());
  else if (j.is_number_integer())
    out = Value(j.get<std::int64_t>());
  else if (j.is_number())
    out = Value(j.get<double>());
  else if (j.is_string())
    out = Value(j.get<std::string>());
  else
    return fmt::format("an argument must be a bool, number or text, found {}", jsonExcerpt(j));
  return {};
}

// A binding's arguments: "arg" (one value) or "args" (a list), not both.
std::string argsFromJson(const nlohmann::json& j, std::vector<Value>& out) {
  // The keys alone count, so giving both is refused even when one is null.
  if (j.contains("arg") && j.contains("args")) return "give either \"arg\" or \"args\", not both";
  if (j.contains("arg")) {
    Value arg;
    if (auto error = argFromJson(j["arg"], arg); !error.empty()) return error;
    // A null "arg" means no argument, the same as leaving the key out; inside "args" a null is an
    // error.
    if (!arg.empty()) out.push_back(std::move(arg));
    return {};
  }
  if (!j.contains("args")) return {};
  if (!j["args"].is_array())
    return fmt::format("\"args\" must be a list, found {}", j["args"].dump());
  for (const auto& item : j["args"]) {
    Value arg;
    if (auto error = argFromJson(item, arg); !error.empty()) return error;
    if (arg.empty()) return "an argument in \"args\" cannot be null";
    out.push_back(std::move(arg));
  }
  return {};
}

}  // namespace

// The checks go from the shape of the JSON to the object, the type and the component, and the
// first failure is returned. The op name is not looked up here, so the caller must do that.
std::string readBindingTarget(const nlohmann::json& j, const RefResolver& refs,
                              Component*& component, std::string& op) {
  if (!j.is_object() || !j.contains("target") || j["target"].is_null() ||
      !j.contains("component") || !j["component"].is_string() || !j.contains("op") ||
      !j["op"].is_string())
    return fmt::format(
        "expected {{\"target\": path or id, \"component\": type, \"op\": name}}, found {}",
        jsonExcerpt(j));
  std::string error;
  GameObject* object = refs(j["target"], error);
  if (!object) return error;
  const auto typeName = j["component"].get<std::string>();
  const TypeDesc* type = Registry::instance().find(typeName);
  // A static type is refused like an unknown one.
  if (!type || type->isStatic) return fmt::format("no component type {}", typeName);
  component = object->getComponent(*type);
  if (!component) return fmt::format("object \"{}\" carries no {}", object->name(), typeName);
  op = j["op"].get<std::string>();
  return {};
}

std::string OpBinding::run() const {
  Component* component = target.get();
  // A destroyed component can still exist until the end of the frame, so a live handle alone is
  // not enough.
  if (!component || component->destroyed()) return fmt::format("the target of \"{}\" is gone", op);
  return callOp(component->type(), component, op, args);
}

void runBindings(const std::vector<OpBinding>& bindings, std::string_view owner) {
  const std::string name(owner);
  const auto& copy = bindings;
  // A failing binding is logged and the next one still runs.
  for (const auto& binding : copy)
    if (auto error = binding.run(); !error.empty()) logError("\"{}\": {}", name, error);
}

Value FieldTraits<OpBinding>::toValue(const OpBinding& b) {
  return Value(std::vector<Value>{Value(b.target), Value(b.op), Value(b.args)});
}

// Refuses every value, so a binding can be read as a Value but not set from one.
std::string FieldTraits<OpBinding>::fromValue(const Value&, OpBinding&) {
  return "bindings are wired in scene files";
}

std::string FieldTraits<OpBinding>::fromJson(const nlohmann::json& j, OpBinding& out,
                                             const RefResolver& refs) {
  Component* component = nullptr;
  std::string opName;
  if (auto error = readBindingTarget(j, refs, component, opName); !error.empty()) return error;
  const TypeDesc* type = &component->type();
  const OpDesc* op = type->op(opName);
  if (!op) return fmt::format("{} has no operation \"{}\"", type->name, opName);
  std::vector<Value> args;
  if (auto error = argsFromJson(j, args); !error.empty()) return error;
  if (auto error = checkArgs(*op, args); !error.empty()) return error;
  // Written only after all checks have passed, so a failed load leaves the binding as it was.
  out.target = Handle<Component>(component);
  out.op = opName;
  out.args = std::move(args);
  return {};
}

}  // namespace sp
