#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/handle.h"

namespace sp {

class GameObject;
class Component;

// A field value or operation argument as scene files, bindings and scripts pass it around.
struct Value {
  using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, glm::vec3,
                               Handle<GameObject>, Handle<Component>, std::vector<Value>>;
  Storage data;

  Value() = default;
  Value(bool v) : data(v) {}
  Value(int v) : data(std::int64_t{v}) {}
  Value(std::int64_t v) : data(v) {}
  Value(float v) : data(double{v}) {}
  Value(double v) : data(v) {}
  Value(const char* v) : data(std::string(v)) {}
  Value(std::string v) : data(std::move(v)) {}
  Value(glm::vec3 v) : data(v) {}
  Value(Handle<GameObject> v) : data(std::move(v)) {}
  Value(Handle<Component> v) : data(std::move(v)) {}
  Value(std::vector<Value> v) : data(std::move(v)) {}

  bool empty() const { return std::holds_alternative<std::monostate>(data); }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&data);
  }
  // Numbers convert between integer and decimal; false when the value is not a number.
  bool toNumber(double& out) const;
  // Human-readable text for messages and script output.
  std::string describe() const;
};

}  // namespace sp
