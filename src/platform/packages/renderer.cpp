/*
 * Converts materials and clip rules from JSON and engine values, changes the materials of a
 * renderer, and checks its model settings against the model file. The fromValue() and fromJson()
 * conversions return an empty text on success and the reason otherwise, and they write to `out`
 * only after every part has converted. The validation at the end reads the names in the model
 * through readGlbContents(), so a part or clip rule naming something the model lacks is reported
 * as a problem text.
 */
#include "platform/packages/renderer.h"

#include "platform/engine/asset_paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/packages/glb_file.h"

namespace sp {

// The order is fixed, name then colour: fromValue() reads the two items by position.
Value FieldTraits<Material>::toValue(const Material& m) {
  return Value(std::vector<Value>{Value(m.name), Value(m.colour)});
}

std::string FieldTraits<Material>::fromValue(const Value& v, Material& out) {
  const auto* items = v.as<std::vector<Value>>();
  if (!items || items->size() != 2)
    return fmt::format("expected a material, found {}", v.describe());
  // Filled on the side, so a bad colour after a good name leaves `out` untouched.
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
  // The colour may be left out, and the material then keeps the default colour of its struct.
  if (j.contains("colour"))
    if (auto error = FieldTraits<glm::vec3>::fromJson(j["colour"], m.colour, refs); !error.empty())
      return "colour: " + error;
  out = std::move(m);
  return {};
}

Value FieldTraits<ClipRule>::toValue(const ClipRule& r) {
  return Value(std::vector<Value>{Value(r.clip), Value(r.when), Value(r.minSpeed), Value(r.blend),
                                  Value(r.loop)});
}

std::string FieldTraits<ClipRule>::fromValue(const Value& v, ClipRule& out) {
  const auto* items = v.as<std::vector<Value>>();
  if (!items || items->size() != 6)
    return fmt::format("expected a clip rule, found {}", v.describe());
  ClipRule r;
  std::string error = FieldTraits<std::string>::fromValue((*items)[0], r.clip);
  // Each step runs only while no error has come up, so the text returned is that of the first item
  // that failed.
  if (error.empty()) error = FieldTraits<std::string>::fromValue((*items)[1], r.when);
  if (error.empty()) error = FieldTraits<float>::fromValue((*items)[2], r.minSpeed);
  if (error.empty()) error = FieldTraits<float>::fromValue((*items)[3], r.blend);
  if (error.empty()) error = FieldTraits<bool>::fromValue((*items)[4], r.loop);
  if (error.empty()) error = FieldTraits<float>::fromValue((*items)[5], r.rateSpeed);
  if (!error.empty()) return error;
  out = std::move(r);
  return {};
}

std::string FieldTraits<ClipRule>::fromJson(const nlohmann::json& j, ClipRule& out,
                                            const RefResolver& refs) {
  if (!j.is_object() || !j.contains("clip"))
    return fmt::format(
        "expected {{\"clip\": name, \"when\": parameter, \"minSpeed\": m/s, "
        "\"blend\": seconds, \"loop\": bool, \"rateSpeed\": m/s}}, found {}",
        detail::describeJson(j));
  ClipRule r;
  if (auto error = FieldTraits<std::string>::fromJson(j["clip"], r.clip, refs); !error.empty())
    return "clip: " + error;
  // Reads one key that may be absent: without it the member keeps its default and there is no
  // error. The member's own type selects the conversion, so texts, numbers and flags share this
  // code, and the key is put in front of any error.
  const auto optional = [&](const char* key, auto& value) -> std::string {
    if (!j.contains(key)) return {};
    using V = std::decay_t<decltype(value)>;
    if (auto error = FieldTraits<V>::fromJson(j[key], value, refs); !error.empty())
      return std::string(key) + ": " + error;
    return {};
  };
  // All five reads run, in the order written, before the loop looks at their results. If both
  // "blend" and "loop" are wrong, the error for "blend" is returned.
  for (auto error :
       {optional("when", r.when), optional("minSpeed", r.minSpeed), optional("blend", r.blend),
        optional("loop", r.loop), optional("rateSpeed", r.rateSpeed)})
    if (!error.empty()) return error;
  // Zero is allowed for all three; only values below it are refused.
  if (r.minSpeed < 0 || r.blend < 0 || r.rateSpeed < 0)
    return "minSpeed, blend and rateSpeed cannot be negative";
  out = std::move(r);
  return {};
}

bool Renderer::setMaterial(int slot, const Material& material) {
  // Replaces an existing slot and never adds one: with two materials, slots 0 and 1 are accepted,
  // while -1 and 2 are logged and change nothing.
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
  t.field("model", &Renderer::model);
  t.field("clips", &Renderer::clips);
  t.field("modelTurn", &Renderer::modelTurn);
  t.field("parts", &Renderer::parts);
  t.validate([](const Renderer& r, std::vector<std::string>& problems) {
    // A renderer may go without a model. There are then no names to compare with, so the check
    // stops here, and clip rules count as a problem.
    if (r.model.empty()) {
      if (!r.clips.empty()) problems.emplace_back("field clips: there is no model to play them");
      return;
    }
    std::string error;
    // Through its real path (a model that links out of the assets folder is refused); a file
    // that is not there is told as such by the reader.
    const auto plain = r.engine().assetsDir() / r.model;
    // Three outcomes: a resolved path is read; a path that did not resolve and does not exist goes
    // to the reader, which replaces `error` with its "no such model file" text; one that did not
    // resolve but exists is not opened and keeps the reason given by resolveAssetPath().
    const auto file = resolveAssetPath(r.engine().assetsDir(), r.model, r.model, error);
    std::error_code ec;
    const auto contents = file                                  ? readGlbContents(*file, error)
                          : !std::filesystem::exists(plain, ec) ? readGlbContents(plain, error)
                                                                : std::nullopt;
    if (!contents) {
      problems.push_back("field model: " + error);
      return;
    }
    // Splits at the first "=" and needs text on both sides. "Head=Rig/Neck" splits at 4 and gives
    // the node "Head", while "=Rig", "Head=" and "Head" are reported for their form. Only the node
    // half is looked up in the model.
    for (const std::string& part : r.parts) {
      const auto split = part.find('=');
      if (split == std::string::npos || split == 0 || split + 1 == part.size())
        problems.push_back(fmt::format("field parts: \"{}\" is not NODE=PATH/OF/DESCENDANT", part));
      else if (!contents->hasNode(part.substr(0, split)))
        problems.push_back(fmt::format("field parts: the model {} has no node \"{}\"", r.model,
                                       part.substr(0, split)));
    }
    // Every rule with an unknown clip gets its own line, so one run shows all of them.
    for (const ClipRule& rule : r.clips)
      if (!contents->hasClip(rule.clip))
        problems.push_back(
            fmt::format("field clips: the model {} has no clip \"{}\"", r.model, rule.clip));
  });
}

namespace {
const AutoRegister<Renderer> reg("Renderer");
}  // namespace

}  // namespace sp
