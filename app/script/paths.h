#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script/compare.h"
#include "app/script/parser.h"
#include "platform/engine/value.h"

namespace sp {
class Component;
class Engine;
class GameObject;
struct TypeDesc;
}  // namespace sp

namespace sp::script {

// Where a path leads in the engine's state at the moment it was resolved. Use it at once: the
// next frame may change what the path means.
struct Place {
  std::function<Value()> read;
  // Returns an error text, empty on success; empty function when the place is read-only.
  std::function<std::string(const Value&)> write;
  VectorMeaning vectors = VectorMeaning::Coordinates;  // how a vector read here is compared
};

std::string resolvePlace(Engine& engine, const Path& path, Place& out);

// A component or static class whose named operations can be called.
struct OpTarget {
  const TypeDesc* type = nullptr;
  Component* component = nullptr;  // nullptr for a static class
};

// For `call PATH.OPERATION`: everything but the last segment leads to the target, the last
// segment names the operation.
std::string resolveOpTarget(Engine& engine, const Path& path, OpTarget& out, std::string& op);

// The one object named `name`: an active one when there is exactly one, else the one inactive
// object of that name. Returns an error text when there are none or several.
std::string findNamedObject(Engine& engine, std::string_view name, GameObject*& out);

}  // namespace sp::script
