/*
 * Converts a Material to and from the engine's generic Value and JSON forms, and swaps single
 * slots of a Renderer's material list. Both readers fill a local Material and assign it to the
 * output only after every part has been read, so a failed read leaves the caller's material as it
 * was. An empty string means success.
 */
#include "platform/packages/renderer.h"

#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {

Value FieldTraits<Material>::toValue(const Material& m) {
  return Value(std::vector<Value>{Value(m.name), Value(m.colour)});
}

std::string FieldTraits<Material>::fromValue(const Value& v, Material& out) {
  const auto* items = v.as<std::vector<Value>>();
  // The list must hold exactly two items, name then colour, in the order toValue writes them.
  if (!items || items->size() != 2)
    return fmt::format("expected a material, found {}", v.describe());
  Material m;
  if (auto error = FieldTraits<std::string>::fromValue((*items)[0], m.name); !error.empty())
    return error;
  if (auto error = FieldTraits<glm::vec3>::fromValue((*items)[1], m.colour); !error.empty())
    return error;
  out = std::move(m);
  return {};
}

std::string FieldTraits<Material>::fromJson(const nlohmann::json& j, Material& out,
                                            const RefResolver& refs) {
  if (!j.is_object() || !j.contains("name"))
    return fmt::format("expected {{\"name\": text, \"colour\": [r, g, b]}}, found {}",
                       detail::describeJson(j));
  Material m;
  if (auto error = FieldTraits<std::string>::fromJson(j["name"], m.name, refs); !error.empty())
    return "name: " + error;
  // Without a "colour" key the material keeps its default of 1, 1, 1.
  if (j.contains("colour"))
    if (auto error = FieldTraits<glm::vec3>::fromJson(j["colour"], m.colour, refs); !error.empty())
      return "colour: " + error;
  out = std::move(m);
  return {};
}

bool Renderer::setMaterial(int slot, const Material& material) {
  // With two materials, slots 0 and 1 pass; -1 and 2 are logged and change nothing.
  if (slot < 0 || static_cast<std::size_t>(slot) >= materials.size()) {
    logError("Renderer on \"{}\": no material slot {} (it has {})", gameObject().name(), slot,
             materials.size());
    return false;
  }
  materials[static_cast<std::size_t>(slot)] = material;
  return true;
}

void Renderer::describe(TypeBuilder<Renderer>& t) {
  t.field("materials", &Renderer::materials);
  t.field("skinned", &Renderer::skinned);
}

namespace {
const AutoRegister<Renderer> reg("Renderer");
}  // namespace

}  // namespace sp
