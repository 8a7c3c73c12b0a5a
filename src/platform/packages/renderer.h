#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_traits.h"

namespace sp {

template <class T>
class TypeBuilder;

// A surface look: a name and a colour (components swap whole materials).
struct Material {
  std::string name;
  glm::vec3 colour{1.0f};
  bool operator==(const Material&) const = default;
};

// JSON: {"name": "Coat Brown", "colour": [0.4, 0.25, 0.1]} (colour optional).
template <>
struct FieldTraits<Material> {
  static constexpr const char* kind = "material";
  static Value toValue(const Material& m);
  static std::string fromValue(const Value& v, Material& out);
  static std::string fromJson(const nlohmann::json& j, Material& out, const RefResolver& refs);
};

// The drawn mesh of an object (plain or skinned) with its material slots.
class Renderer : public Component {
 public:
  std::vector<Material> materials;
  bool skinned = false;

  // Replaces one slot; false (with an error line) when the slot does not exist.
  bool setMaterial(int slot, const Material& material);

  static void describe(TypeBuilder<Renderer>& t);
};

}  // namespace sp
