#include "app/autopilot/scene_index.h"

#include "platform/engine/engine.h"

namespace sp::autopilot {
namespace {

bool visible(const GameObject& object) {
  return !object.destroyed() && object.activeInHierarchy();
}

const GameObject* firstVisible(const std::vector<std::weak_ptr<const GameObject>>& entries) {
  for (const auto& entry : entries)
    if (const auto object = entry.lock(); object && visible(*object)) return object.get();
  return nullptr;
}

}  // namespace

void SceneIndex::gather(std::unordered_map<std::string, Entries>& byName,
                        std::unordered_map<std::string, Entries>& byTag) const {
  for (auto& [name, entries] : byName) entries.clear();
  for (auto& [tag, entries] : byTag) entries.clear();
  for (const auto& object : engine_.objects()) {
    if (!visible(*object)) continue;
    if (auto it = byName.find(object->name()); it != byName.end()) it->second.push_back(object);
    if (auto it = byTag.find(object->tag()); it != byTag.end()) it->second.push_back(object);
  }
}

void SceneIndex::refresh() {
  if (frame_ == engine_.time().frameCount) return;
  frame_ = engine_.time().frameCount;
  gather(names_, tags_);
}

const GameObject* SceneIndex::named(std::string_view name) {
  refresh();
  auto it = names_.find(std::string(name));
  if (it == names_.end()) {
    std::unordered_map<std::string, Entries> learnt{{std::string(name), {}}}, none;
    gather(learnt, none);
    it = names_.insert(learnt.extract(learnt.begin())).position;
  }
  return firstVisible(it->second);
}

std::vector<const GameObject*> SceneIndex::tagged(std::string_view tag) {
  refresh();
  auto it = tags_.find(std::string(tag));
  if (it == tags_.end()) {
    std::unordered_map<std::string, Entries> learnt{{std::string(tag), {}}}, none;
    gather(none, learnt);
    it = tags_.insert(learnt.extract(learnt.begin())).position;
  }
  std::vector<const GameObject*> found;
  for (const auto& entry : it->second)
    if (const auto object = entry.lock(); object && visible(*object)) found.push_back(object.get());
  return found;
}

}  // namespace sp::autopilot
