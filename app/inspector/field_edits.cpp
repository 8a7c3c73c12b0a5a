/*
 * Changes component fields at run time, undoes those changes and prints the changed fields as
 * scene JSON. FieldEdits keeps two lists: undo_ gains an entry for each successful set(), while
 * edited_ holds a component and field pair once. undo() works back through the first and removes a
 * pair from the second when no edit of it is left. overridesText() reads current values through
 * edited_, not the values stored for undo. Components are held by handle, so ones that are gone
 * are skipped.
 */
#include "app/inspector/field_edits.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/physics/collider.h"

namespace sp::inspector {
namespace {

// Decimal fields are floats: the shortest text that reads back as the same float.
std::string numberText(double v) {
  // A float 0.1 widened to double would print as 0.10000000149011612; narrowing it back loses
  // nothing and prints 0.1. A double that no float matches is printed as a double.
  const auto single = static_cast<float>(v);
  if (static_cast<double>(single) == v) return fmt::format("{}", single);
  return fmt::format("{}", v);
}

std::string pathText(const GameObject* object) {
  return object ? nlohmann::json(objectPath(*object)).dump() : "null";
}

// A collider's shape is built from its fields when it joins the physics; an edit rebuilds it.
void settle(Component& component) {
  if (auto* collider = dynamic_cast<Collider*>(&component)) collider->refresh();
}

}  // namespace

// Tries each type in turn; a value of none of them, or a handle whose target is gone, gives null.
// Lists call this again for each item.
std::string valueAsJson(const Value& value) {
  if (const auto* b = value.as<bool>()) return *b ? "true" : "false";
  if (const auto* i = value.as<std::int64_t>()) return std::to_string(*i);
  if (const auto* d = value.as<double>()) return numberText(*d);
  if (const auto* s = value.as<std::string>()) return nlohmann::json(*s).dump();
  if (const auto* v = value.as<glm::vec3>())
    return fmt::format("[{}, {}, {}]", numberText(v->x), numberText(v->y), numberText(v->z));
  if (const auto* o = value.as<Handle<GameObject>>()) return pathText(o->get());
  if (const auto* c = value.as<Handle<Component>>()) {
    const Component* target = c->get();
    return pathText(target ? &target->gameObject() : nullptr);
  }
  if (const auto* items = value.as<std::vector<Value>>()) {
    std::string out = "[";
    for (std::size_t i = 0; i < items->size(); ++i)
      out += (i ? ", " : "") + valueAsJson((*items)[i]);
    return out + "]";
  }
  return "null";
}

// The walk goes from the object up, so the chain is read backwards: Hand, Arm, Rider becomes
// Rider/Arm/Hand.
std::string objectPath(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* at = &object; at; at = at->parent()) chain.push_back(at);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty() || it != chain.rbegin()) path += '/';
    path += (*it)->name();
  }
  return path;
}

std::string FieldEdits::set(Component& component, std::string_view field, const Value& value) {
  const FieldDesc* desc = component.type().field(field);
  if (!desc) return fmt::format("{} has no field {}", component.type().name, field);
  // Read before the setter runs, as it is the value undo() puts back. A refused edit returns
  // before either list changes.
  Value before = desc->get(&component);
  if (auto error = desc->set(&component, value); !error.empty()) return error;
  settle(component);
  Handle<Component> handle = handleOf(&component);
  undo_.push_back({handle, desc->name, std::move(before)});
  const bool known = std::any_of(edited_.begin(), edited_.end(), [&](const auto& e) {
    return e.first.get() == &component && e.second == desc->name;
  });
  if (!known) edited_.emplace_back(std::move(handle), desc->name);
  return {};
}

bool FieldEdits::undo() {
  while (!undo_.empty()) {
    Edit edit = std::move(undo_.back());
    undo_.pop_back();
    Component* component = edit.component.get();
    if (!component) continue;
    if (const FieldDesc* desc = component->type().field(edit.field)) {
      desc->set(component, edit.before);
      settle(*component);
    }
    const auto same = [&](const auto& e) {
      return e.component.get() == component && e.field == edit.field;
    };
    // With 10 set to 20 and then to 30, the first undo gives 20 and the field still counts as
    // edited; the second gives 10 and removes it.
    if (std::none_of(undo_.begin(), undo_.end(), same))
      std::erase_if(edited_, [&](const auto& e) {
        return e.first.get() == component && e.second == edit.field;
      });
    return true;
  }
  return false;
}

std::string FieldEdits::overridesText(const GameObject& root) const {
  std::vector<std::string> entries;
  for (const auto& [handle, field] : edited_) {
    const Component* component = handle.get();
    if (!component) continue;
    const GameObject& object = component->gameObject();
    if (&object != &root && !object.isDescendantOf(root)) continue;
    const FieldDesc* desc = component->type().field(field);
    if (!desc) continue;
    std::string key = component->type().name + "." + field;
    if (&object != &root) {
      const std::string full = objectPath(object), top = objectPath(root);
      // A descendant's path starts with the root's path and a slash. For root Top/Horse, 9
      // characters, and object Top/Horse/Saddle, cutting 10 leaves Saddle, and the key becomes
      // Saddle:Type.field.
      std::string prefix = full.substr(top.size() + 1);
      prefix += ':';
      key.insert(0, prefix);
    }
    entries.push_back(nlohmann::json(key).dump() + ": " + valueAsJson(desc->get(component)));
  }
  std::string out = "\"overrides\": {";
  for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? ", " : "") + entries[i];
  return out + "}";
}

}  // namespace sp::inspector
