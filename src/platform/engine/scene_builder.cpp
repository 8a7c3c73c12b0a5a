#include "platform/engine/scene_builder.h"

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/engine/field_traits.h"

namespace sp {
namespace {

std::string readVec3(const nlohmann::json& object, const char* key, glm::vec3& out) {
  if (!object.contains(key)) return {};
  return FieldTraits<glm::vec3>::fromJson(object.at(key), out, {});
}

}  // namespace

std::string SceneBuilder::where(const nlohmann::json& object) const {
  std::string name = object.contains("name") && object["name"].is_string()
                         ? object["name"].get<std::string>()
                         : std::string("?");
  std::string id = object.contains("id") ? object["id"].dump() : std::string("?");
  return fmt::format("{}: object {} (\"{}\")", file_, id, name);
}

std::vector<GameObject*> SceneBuilder::roots() const {
  std::vector<GameObject*> found;
  for (const auto& o : objects_)
    if (!o->parent()) found.push_back(o.get());
  return found;
}

std::string SceneBuilder::build(const nlohmann::json& document) {
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
    return fmt::format("{}: expected an object with an \"objects\" list", file_);
  const auto& list = document["objects"];
  for (auto step : {&SceneBuilder::buildObjects, &SceneBuilder::linkParents,
                    &SceneBuilder::addComponents, &SceneBuilder::setFields})
    if (auto error = (this->*step)(list); !error.empty()) return error;
  return {};
}

std::string SceneBuilder::buildObjects(const nlohmann::json& list) {
  for (const auto& entry : list) {
    if (!entry.is_object())
      return fmt::format("{}: every entry of \"objects\" must be an object", file_);
    if (!entry.contains("id") || !entry["id"].is_number_integer())
      return fmt::format("{}, field id: expected an integer id", where(entry));
    const auto id = entry["id"].get<std::int64_t>();
    if (byId_.count(id)) return fmt::format("{}, field id: the id is used twice", where(entry));
    std::string name = "GameObject";
    if (entry.contains("name")) {
      if (!entry["name"].is_string())
        return fmt::format("{}, field name: expected a text", where(entry));
      name = entry["name"].get<std::string>();
    }
    auto object = std::make_shared<GameObject>(engine_, name);
    object->fileId_ = id;
    if (entry.contains("tag")) {
      if (!entry["tag"].is_string())
        return fmt::format("{}, field tag: expected a text", where(entry));
      object->setTag(entry["tag"].get<std::string>());
    }
    if (entry.contains("active")) {
      if (!entry["active"].is_boolean())
        return fmt::format("{}, field active: expected true or false", where(entry));
      object->activeSelf_ = entry["active"].get<bool>();
    }
    if (entry.contains("survives")) {
      if (!entry["survives"].is_boolean())
        return fmt::format("{}, field survives: expected true or false", where(entry));
      object->survivesLoads_ = entry["survives"].get<bool>();
    }
    glm::vec3 position(0.0f), euler(0.0f), scale(1.0f);
    for (auto [key, target] : {std::pair{"position", &position}, std::pair{"rotation", &euler},
                               std::pair{"scale", &scale}})
      if (auto error = readVec3(entry, key, *target); !error.empty())
        return fmt::format("{}, field {}: {}", where(entry), key, error);
    object->transform().setLocalPosition(position);
    object->transform().setLocalEulerAngles(euler);
    object->transform().setLocalScale(scale);
    byId_[id] = object.get();
    objects_.push_back(std::move(object));
  }
  return {};
}

std::string SceneBuilder::linkParents(const nlohmann::json& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    if (!entry.contains("parent") || entry["parent"].is_null()) continue;
    if (!entry["parent"].is_number_integer())
      return fmt::format("{}, field parent: expected an object id", where(entry));
    auto it = byId_.find(entry["parent"].get<std::int64_t>());
    if (it == byId_.end())
      return fmt::format("{}, field parent: no object with id {}", where(entry),
                         entry["parent"].dump());
    GameObject* child = objects_[i].get();
    for (GameObject* p = it->second; p; p = p->parent_)
      if (p == child) return fmt::format("{}, field parent: the parents form a loop", where(entry));
    child->parent_ = it->second;
    it->second->children_.push_back(child);
  }
  return {};
}

std::string SceneBuilder::addComponents(const nlohmann::json& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    if (!entry.contains("components")) continue;
    if (!entry["components"].is_array())
      return fmt::format("{}, field components: expected a list", where(entry));
    for (const auto& component : entry["components"]) {
      if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
        return fmt::format("{}, field components: every component needs a \"type\" text",
                           where(entry));
      const auto typeName = component["type"].get<std::string>();
      const TypeDesc* type = Registry::instance().find(typeName);
      if (!type || type->isStatic || !type->create)
        return fmt::format("{}, component {}: no such component type", where(entry), typeName);
      objects_[i]->appendComponent(type->create(), *type);
      if (component.contains("enabled")) {
        if (!component["enabled"].is_boolean())
          return fmt::format("{}, component {}, field enabled: expected true or false",
                             where(entry), typeName);
        objects_[i]->components_.back()->enabled_ = component["enabled"].get<bool>();
      }
    }
  }
  return {};
}

std::string SceneBuilder::setFields(const nlohmann::json& list) {
  const RefResolver refs = [this](std::int64_t id) -> GameObject* {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    if (!entry.contains("components")) continue;
    const auto& components = entry["components"];
    for (std::size_t c = 0; c < components.size(); ++c) {
      const auto& component = components[c];
      if (!component.contains("fields")) continue;
      Component& target = *objects_[i]->components_[c];
      const TypeDesc& type = target.type();
      if (!component["fields"].is_object())
        return fmt::format("{}, component {}: \"fields\" must be an object", where(entry),
                           type.name);
      for (const auto& [fieldName, value] : component["fields"].items()) {
        const FieldDesc* field = type.field(fieldName);
        if (!field)
          return fmt::format("{}, component {}, field {}: no such field", where(entry), type.name,
                             fieldName);
        if (auto error = field->load(&target, value, refs); !error.empty())
          return fmt::format("{}, component {}, field {}: {}", where(entry), type.name, fieldName,
                             error);
      }
    }
  }
  return {};
}

}  // namespace sp
