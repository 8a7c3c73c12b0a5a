/*
 * Keeps one table of type descriptions, looked up by name, and runs the operations they list on an
 * object passed as an untyped pointer. A call by name goes from the type's operation list through
 * the argument check to the stored function, and a refusal at either point comes back as a text
 * before that function runs. A duplicate registration throws instead.
 */
#include "platform/engine/registry.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace sp {

const char* argKindName(ArgKind kind) {
  switch (kind) {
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

std::string OpDesc::argKindsText() const {
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i)
    out += (i ? ", " : "") + std::string(argKindName(args[i]));
  return out;
}

namespace {

// An Int must be whole and lie within -2147483647 to 2147483647: 3.0 suits, 3.5 fails the floor
// comparison, and 2147483648 fails the range. NaN fails because it never equals itself, and
// infinity fails the range.
bool suits(ArgKind kind, const Value& arg) {
  double number = 0;
  switch (kind) {
    case ArgKind::Int:
      return arg.toNumber(number) && number == std::floor(number) &&
             std::abs(number) < 2147483648.0;
    case ArgKind::Float:
      return arg.toNumber(number);
    case ArgKind::Bool:
      return arg.as<bool>() != nullptr;
    case ArgKind::Text:
      return arg.as<std::string>() != nullptr;
  }
  return false;
}

const char* withArticle(ArgKind kind) {
  return kind == ArgKind::Int     ? "an int"
         : kind == ArgKind::Float ? "a float"
         : kind == ArgKind::Bool  ? "a bool"
                                  : "a text";
}

}  // namespace

std::string checkArgs(const OpDesc& op, std::span<const Value> args) {
  if (op.args.empty()) return args.empty() ? "" : fmt::format("{} takes no argument", op.name);
  // One declared kind with no or one value given gets wording of its own; two or more values fall
  // through to the count message below.
  if (op.args.size() == 1 && args.size() <= 1) {
    if (!args.empty() && suits(op.args[0], args[0])) return {};
    return fmt::format("{} takes {} argument, given {}", op.name, withArticle(op.args[0]),
                       args.empty() ? "none" : args[0].describe());
  }
  if (args.size() != op.args.size())
    return fmt::format("{} takes {} arguments ({}), given {}", op.name, op.args.size(),
                       op.argKindsText(), args.size());
  for (std::size_t i = 0; i < args.size(); ++i)
    if (!suits(op.args[i], args[i]))
      return fmt::format("{}: argument {} must be {}, given {}", op.name, i + 1,
                         argKindName(op.args[i]), args[i].describe());
  return {};
}

std::string callOp(const TypeDesc& type, void* self, std::string_view opName,
                   const std::vector<Value>& args) {
  const OpDesc* op = type.op(opName);
  if (!op) return fmt::format("{} has no operation \"{}\"", type.name, opName);
  if (auto error = checkArgs(*op, args); !error.empty()) return error;
  op->call(self, args);
  return {};
}

std::string callOp(const TypeDesc& type, void* self, std::string_view opName, const Value& arg) {
  // An empty value becomes an empty list, so an operation without arguments passes the check and
  // one that wants an argument reports "none".
  return callOp(type, self, opName, arg.empty() ? std::vector<Value>{} : std::vector<Value>{arg});
}

std::string sourceFileName(std::string_view compiledPath) {
  constexpr std::string_view root = SP_SOURCE_DIR "/";
  if (compiledPath.starts_with(root)) compiledPath.remove_prefix(root.size());
  return std::string(compiledPath);
}

Registry& Registry::instance() {
  // Built on the first call, so a type that registers during static initialisation finds the table
  // ready.
  static Registry registry;
  return registry;
}

TypeDesc& Registry::add(TypeDesc desc) {
  // The size before insertion is the next free number: the third type gets 2. Nothing here removes
  // a type, so numbers stay dense and unique.
  desc.index = types_.size();
  auto [it, inserted] = types_.emplace(desc.name, std::move(desc));
  if (!inserted) throw std::logic_error("type registered twice: " + it->first);
  // Map nodes do not move, so this reference survives later registrations.
  return it->second;
}

const TypeDesc* Registry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

void Registry::resetStatics() const {
  for (const auto& [name, type] : types_)
    if (type.reset) type.reset();
}

}  // namespace sp
