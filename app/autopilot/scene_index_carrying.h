#pragma once

#include "app/autopilot/scene_index.h"
#include "platform/engine/engine.h"

namespace sp::autopilot {

// Inline: asked of every candidate of every key every frame.
inline const GameObject* SceneIndex::Candidate::seen() const {
  return shown && !object.expired() && !raw->destroyed() && raw->activeInHierarchy() ? raw
                                                                                     : nullptr;
}

template <class Accept>
std::vector<const GameObject*> SceneIndex::carrying(std::string_view kind, Accept carries) {
  if (objectsChanged()) carriers_.clear();
  for (const auto& [key, entries] : carriers_)
    if (key == kind) return visibleOf(entries);
  Entries entries;
  for (const auto& object : engine_.objects())
    if (!object->destroyed() && carries(*object)) entries.push_back(object);
  carriers_.emplace_back(std::string(kind), std::move(entries));
  return visibleOf(carriers_.back().second);
}

}  // namespace sp::autopilot
