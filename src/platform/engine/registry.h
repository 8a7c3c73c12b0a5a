#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/value.h"

namespace sp {

class Component;
class GameObject;

// Finds the object a reference of a scene or template file names: an object path of names
// ("Panels/PausePanel", "./Arm", "../Door") or a numeric id of the same file. nullptr, with the
// reason in `error`, when it names none or more than one.
using RefResolver = std::function<GameObject*(const nlohmann::json& ref, std::string& error)>;

// Field values travel as scene-file JSON (with paths or ids for references) and as Values
// (scripts).
// Each supported field type has a FieldTraits specialisation; see field_traits.h.
template <class T, class Enable = void>
struct FieldTraits;

struct FieldDesc {
  std::string name;
  std::string
      kind;  // int, float, bool, text, vector, object, component, template, ... ("[]" for arrays)
  std::function<Value(const void* self)> get;
  // Each returns an error text, empty on success.
  std::function<std::string(void* self, const Value& value)> set;
  std::function<std::string(void* self, const nlohmann::json& json, const RefResolver& refs)> load;
  // Reads a value once, to give it to many components as `load` would: the call returned sets
  // it on one. Returns an empty call for a value that cannot be read ahead (one that names
  // objects, one read into what the field already holds, one that is refused).
  using Assign = std::function<std::string(void* self)>;
  std::function<Assign(const nlohmann::json& json)> bind;
};

enum class ArgKind { Int, Float, Bool, Text };
const char* argKindName(ArgKind kind);

// A named operation: its argument kinds in order (none for an operation without arguments) and
// the call, which receives arguments already checked against those kinds.
struct OpDesc {
  std::string name;
  std::vector<ArgKind> args;
  std::function<void(void* self, std::span<const Value> args)> call;

  // "text, bool" for messages and listings.
  std::string argKindsText() const;
};

// What the registry knows of one component type or static class.
struct TypeDesc {
  std::string name;
  std::string sourceFile;  // where the type registers, relative to the source tree
  bool isStatic = false;
  int executionOrder = 0;
  std::uint32_t moments = 0;  // the per-frame moments the type overrides (see Moment)
  std::function<std::shared_ptr<Component>()> create;
  std::function<bool(const Component&)> isInstance;
  std::function<void()> reset;  // static state back to its initial values
  std::vector<FieldDesc> fields;
  std::vector<OpDesc> ops;
  // Operations of its own the type calls later by name (delayed calls), for the checker.
  std::vector<std::string> schedules;
  // What the type relies on in a component a file builds (list lengths, ...), for the checker:
  // adds one text per problem.
  std::function<void(const Component&, std::vector<std::string>& problems)> validate;
  // Numbers the types the registry holds, from 0, for tables kept per type (kNotRegistered until
  // the type registers).
  static constexpr std::size_t kNotRegistered = static_cast<std::size_t>(-1);
  std::size_t index = kNotRegistered;

  const FieldDesc* field(std::string_view fieldName) const;
  const OpDesc* op(std::string_view opName) const;
};

// Calls a named operation with its arguments, each converted to the kind the operation declares.
// Returns an error text, empty on success.
std::string callOp(const TypeDesc& type, void* self, std::string_view opName,
                   const std::vector<Value>& args);
// The same with at most one argument (an empty value for none).
std::string callOp(const TypeDesc& type, void* self, std::string_view opName, const Value& arg);
// Why `args` do not suit `op`, empty when they do.
std::string checkArgs(const OpDesc& op, std::span<const Value> args);

// A compiler's source file path relative to the source tree (unchanged when outside it).
std::string sourceFileName(std::string_view compiledPath);

class Registry {
 public:
  static Registry& instance();

  TypeDesc& add(TypeDesc desc);
  const TypeDesc* find(std::string_view name) const;
  const std::map<std::string, TypeDesc, std::less<>>& all() const { return types_; }
  // Every static class and component type's static state back to its initial values (a fresh
  // process).
  void resetStatics() const;

 private:
  std::map<std::string, TypeDesc, std::less<>> types_;
};

}  // namespace sp
