#include "platform/engine/registry.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace sp {

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Text:
      return "text";
  }
  return "";
}

const FieldDesc* TypeDesc::field(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const OpDesc* TypeDesc::op(std::string_view opName) const {
  for (const auto& o : ops)
    if (o.name == opName) return &o;
  return nullptr;
}

namespace {

// Checks that the argument suits the operation; texts name what was wrong.
std::string checkArg(const OpDesc& op, const Value& arg) {
  double number = 0;
  switch (op.arg) {
    case ArgKind::None:
      return arg.empty() ? "" : fmt::format("{} takes no argument", op.name);
    case ArgKind::Int:
      if (arg.toNumber(number) && number == std::floor(number) && std::abs(number) < 2147483648.0)
        return {};
      return fmt::format("{} takes an int argument, given {}", op.name, arg.describe());
    case ArgKind::Float:
      if (arg.toNumber(number)) return {};
      return fmt::format("{} takes a float argument, given {}", op.name, arg.describe());
    case ArgKind::Bool:
      if (arg.as<bool>()) return {};
      return fmt::format("{} takes a bool argument, given {}", op.name, arg.describe());
    case ArgKind::Text:
      if (arg.as<std::string>()) return {};
      return fmt::format("{} takes a text argument, given {}", op.name, arg.describe());
  }
  return {};
}

}  // namespace

std::string callOp(const TypeDesc& type, void* self, std::string_view opName, const Value& arg) {
  const OpDesc* op = type.op(opName);
  if (!op) return fmt::format("{} has no operation \"{}\"", type.name, opName);
  if (auto error = checkArg(*op, arg); !error.empty()) return error;
  op->call(self, arg);
  return {};
}

Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

TypeDesc& Registry::add(TypeDesc desc) {
  auto [it, inserted] = types_.emplace(desc.name, std::move(desc));
  if (!inserted) throw std::logic_error("type registered twice: " + it->first);
  return it->second;
}

const TypeDesc* Registry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

void Registry::resetStatics() const {
  for (const auto& [name, type] : types_)
    if (type.isStatic && type.reset) type.reset();
}

}  // namespace sp
