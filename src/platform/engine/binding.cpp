#include "platform/engine/binding.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"

namespace sp {
namespace {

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
    return fmt::format("an argument must be a bool, number or text, found {}", j.dump());
  return {};
}

}  // namespace

std::string readBindingTarget(const nlohmann::json& j, const RefResolver& refs,
                              Component*& component, std::string& op) {
  if (!j.is_object() || !j.contains("target") || !j["target"].is_number_integer() ||
      !j.contains("component") || !j["component"].is_string() || !j.contains("op") ||
      !j["op"].is_string())
    return fmt::format("expected {{\"target\": id, \"component\": type, \"op\": name}}, found {}",
                       j.dump());
  GameObject* object = refs(j["target"].get<std::int64_t>());
  if (!object) return fmt::format("no object with id {}", j["target"].dump());
  const auto typeName = j["component"].get<std::string>();
  const TypeDesc* type = Registry::instance().find(typeName);
  if (!type || type->isStatic) return fmt::format("no component type {}", typeName);
  component = object->getComponent(*type);
  if (!component) return fmt::format("object \"{}\" carries no {}", object->name(), typeName);
  op = j["op"].get<std::string>();
  return {};
}

std::string OpBinding::run() const {
  Component* component = target.get();
  if (!component || component->destroyed()) return fmt::format("the target of \"{}\" is gone", op);
  return callOp(component->type(), component, op, arg);
}

Value FieldTraits<OpBinding>::toValue(const OpBinding& b) {
  return Value(std::vector<Value>{Value(b.target), Value(b.op), b.arg});
}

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
  Value arg;
  if (j.contains("arg"))
    if (auto error = argFromJson(j["arg"], arg); !error.empty()) return error;
  if ((op->arg == ArgKind::None) != arg.empty())
    return fmt::format("{} takes {}", opName,
                       op->arg == ArgKind::None ? "no argument" : argKindName(op->arg));
  out.target = Handle<Component>(component);
  out.op = opName;
  out.arg = std::move(arg);
  return {};
}

}  // namespace sp
