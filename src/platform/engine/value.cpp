/*
 * Reads a Value in two type-independent ways: as a double when it holds either kind of number, and
 * as text for whatever it holds, with lists handled by recursion.
 */
#include "platform/engine/value.h"

#include <fmt/format.h>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"

namespace sp {

// Leaves `out` untouched when it returns false. A bool is not treated as a number, and integers
// beyond 2^53 may be rounded by the conversion.
bool Value::toNumber(double& out) const {
  if (const auto* i = as<std::int64_t>()) {
    out = static_cast<double>(*i);
    return true;
  }
  if (const auto* d = as<double>()) {
    out = *d;
    return true;
  }
  return false;
}

std::string Value::describe() const {
  // Needs a usable overload for each alternative of Storage; std::visit does not compile without
  // one.
  struct Describer {
    std::string operator()(std::monostate) const { return "nothing"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return fmt::format("{}", d); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const glm::vec3& v) const {
      return fmt::format("({}, {}, {})", v.x, v.y, v.z);
    }
    // The handle is resolved at the moment of describing, so one that no longer yields an object
    // reads "no object" instead of failing.
    std::string operator()(const Handle<GameObject>& h) const {
      if (GameObject* o = h.get()) return fmt::format("object \"{}\"", o->name());
      return "no object";
    }
    std::string operator()(const Handle<Component>& h) const {
      if (Component* c = h.get())
        return fmt::format("{} on \"{}\"", c->type().name, c->gameObject().name());
      return "no component";
    }
    std::string operator()(const std::vector<Value>& items) const {
      std::string out = "[";
      for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i].describe();
      return out + "]";
    }
  };
  return std::visit(Describer{}, data);
}

}  // namespace sp
