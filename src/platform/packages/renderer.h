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

// Which clip of the model plays when: the first entry of a renderer's table whose conditions all
// hold plays, fading in over `blend` seconds. `when` names an Animator parameter (a bool that is
// true, or a trigger just set: the clip then plays once to its end); `minSpeed` is the object's
// speed in metres per second from which the entry holds (a horse's gaits), and `rateSpeed` the
// speed at which the clip plays at its own rate (faster above it; 0: always its own rate). An
// entry with neither condition always holds: the resting clip, last in the table.
struct ClipRule {
  std::string clip;
  std::string when;
  float minSpeed = 0;
  float blend = 0.2f;
  bool loop = true;
  float rateSpeed = 0;  // false: holds its last pose (a death stays down)
  bool operator==(const ClipRule&) const = default;
};

// JSON: {"clip": "Gallop", "when": "Mount", "minSpeed": 4, "blend": 0.3, "loop": true,
// "rateSpeed": 5} (all but clip optional).
template <>
struct FieldTraits<ClipRule> {
  static constexpr const char* kind = "clip rule";
  static Value toValue(const ClipRule& r);
  static std::string fromValue(const Value& v, ClipRule& out);
  static std::string fromJson(const nlohmann::json& j, ClipRule& out, const RefResolver& refs);
};

// The drawn mesh of an object (plain or skinned) with its material slots. `model` is a glTF
// model of the assets folder ("models/horse.glb"); the window draws the object's colliders until
// there is one. A model's nodes named after the object's descendants follow them: they turn with
// a machine's joints and show only while their object is active (a siren's halves).
class Renderer : public Component {
 public:
  std::vector<Material> materials;
  bool skinned = false;
  std::string model;
  std::vector<ClipRule> clips;
  // Degrees the model is turned about the object's up axis (a building's front).
  float modelTurn = 0;
  // Model nodes that follow a descendant of another name: "LightRed=LightBar/RedLightOuter".
  std::vector<std::string> parts;

  // Replaces one slot; false (with an error line) when the slot does not exist.
  bool setMaterial(int slot, const Material& material);

  static void describe(TypeBuilder<Renderer>& t);
};

}  // namespace sp
