#pragma once

#include "app/autopilot/scene_index.h"
#include "platform/engine/engine.h"

namespace sp::autopilot {

// Inline: asked of every candidate of every key every frame.
inline const GameObject* SceneIndex::Candidate::seen() const {
  return shown && !object.expired() && !raw->destroyed() && raw->activeInHierarchy() ? raw
                                                                                     : nullptr;
}

inline void SceneIndex::refresh() {
  if (frame_ != engine_.time().frameCount) refreshFrame();
}

// Inline: the keys asked before are found by the address of their text, a few dozen times a
// frame.
inline SceneIndex::Candidates& SceneIndex::learn(Labelled& labelled, RecentKeys& recent,
                                                 std::string_view key, bool byName) {
  RecentKey& slot = slotOf(recent, key.data());
  if (slot.data == key.data() && slot.size == key.size() && slot.index < labelled.size() &&
      labelled[slot.index].first == key)
    return labelled[slot.index].second;
  return learnAfresh(labelled, slot, key, byName);
}

template <class Accept>
std::vector<const GameObject*> SceneIndex::carrying(std::string_view kind, Accept carries) {
  if (objectsChanged()) carriers_.clear();
  // A hit does not run `carries`, so a kind must stand for one predicate.
  for (const auto& [key, entries] : carriers_)
    if (key == kind) return visibleOf(entries);
  Entries entries;
  // Hidden objects are kept too: they may show later without the set changing.
  for (const auto& object : engine_.objects())
    if (!object->destroyed() && carries(*object)) entries.push_back(object);
  carriers_.emplace_back(std::string(kind), std::move(entries));
  return visibleOf(carriers_.back().second);
}

}  // namespace sp::autopilot
