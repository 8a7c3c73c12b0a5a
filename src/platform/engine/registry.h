#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/value.h"

namespace sp {

class Component;
class GameObject;

// Turns an object id of a scene or template file into the object built from it (nullptr when the
// file has no such id).
using RefResolver = std::function<GameObject*(std::int64_t id)>;

// Field values travel as scene-file JSON (with ids for references) and as Values (scripts).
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
};

enum class ArgKind { None, Int, Float, Bool, Text };
const char* argKindName(ArgKind kind);

struct OpDesc {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void* self, const Value& arg)> call;
};

// What the registry knows of one component type or static class.
struct TypeDesc {
  std::string name;
  bool isStatic = false;
  int executionOrder = 0;
  std::uint32_t moments = 0;  // the per-frame moments the type overrides (see Moment)
  std::function<std::shared_ptr<Component>()> create;
  std::function<bool(const Component&)> isInstance;
  std::function<void()> reset;  // static classes: back to the initial values
  std::vector<FieldDesc> fields;
  std::vector<OpDesc> ops;

  const FieldDesc* field(std::string_view fieldName) const;
  const OpDesc* op(std::string_view opName) const;
};

// Calls a named operation with an optional argument, converting it to the operation's kind.
// Returns an error text, empty on success.
std::string callOp(const TypeDesc& type, void* self, std::string_view opName, const Value& arg);

class Registry {
 public:
  static Registry& instance();

  TypeDesc& add(TypeDesc desc);
  const TypeDesc* find(std::string_view name) const;
  const std::map<std::string, TypeDesc, std::less<>>& all() const { return types_; }
  // Every static class back to its initial values (a fresh process).
  void resetStatics() const;

 private:
  std::map<std::string, TypeDesc, std::less<>> types_;
};

}  // namespace sp
