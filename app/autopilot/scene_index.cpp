/*
 * Answers which visible objects bear a name or tag from tables that are refilled on the first
 * question of a frame. A new key is gathered by a pass of its own and then joins the shared one.
 * Visibility is checked both when the tables are filled and when an answer is given, because an
 * object can vanish in between.
 */
#include "app/autopilot/scene_index.h"

#include <bitset>

#include "platform/engine/engine.h"

namespace sp::autopilot {
namespace {

bool visible(const GameObject& object) {
  return !object.destroyed() && object.activeInHierarchy();
}

// A few dozen keys: a straight comparison beats hashing every object's name, and most names
// are passed over on their length alone.
template <class Keyed>
auto* entriesOf(Keyed& keyed, const std::bitset<64>& lengths, const std::string& key) {
  using Found = decltype(&keyed.front().second);
  // A clear bit proves that no key has this length. A set bit proves nothing, since lengths 3 and
  // 67 share bit 3, so the names are still compared.
  if (!lengths[key.size() % 64]) return static_cast<Found>(nullptr);
  for (auto& [known, entries] : keyed)
    if (known == key) return &entries;
  return static_cast<Found>(nullptr);
}

template <class Keyed>
std::bitset<64> lengthsOf(const Keyed& keyed) {
  std::bitset<64> lengths;
  for (const auto& entry : keyed) lengths.set(entry.first.size() % 64);
  return lengths;
}

}  // namespace

void SceneIndex::gather(Keyed& byName, Keyed& byTag) const {
  // The keys stay, so what was asked for once is gathered again.
  for (auto& [name, entries] : byName) entries.clear();
  for (auto& [tag, entries] : byTag) entries.clear();
  const std::bitset<64> nameLengths = lengthsOf(byName), tagLengths = lengthsOf(byTag);
  for (const auto& object : engine_.objects()) {
    if (!visible(*object)) continue;
    if (auto* entries = entriesOf(byName, nameLengths, object->name())) entries->push_back(object);
    if (auto* entries = entriesOf(byTag, tagLengths, object->tag())) entries->push_back(object);
  }
}

void SceneIndex::refresh() {
  if (frame_ == engine_.time().frameCount) return;
  frame_ = engine_.time().frameCount;
  gather(names_, tags_);
}

SceneIndex::Entries& SceneIndex::learn(Keyed& keyed, std::string_view key, bool byName) {
  for (auto& [known, entries] : keyed)
    if (known == key) return entries;
  // Gathers the new key alone, leaving the other keys' lists as this frame's pass made them.
  Keyed learnt{{std::string(key), {}}}, none;
  if (byName)
    gather(learnt, none);
  else
    gather(none, learnt);
  keyed.push_back(std::move(learnt.front()));
  // The reference holds only until the next key is added to this table.
  return keyed.back().second;
}

std::vector<const GameObject*> SceneIndex::visibleOf(const Entries& entries) {
  std::vector<const GameObject*> found;
  // The lock ends with each step, so the returned pointers own nothing and must not be kept beyond
  // the object's life.
  for (const auto& entry : entries)
    if (const auto object = entry.lock(); object && visible(*object)) found.push_back(object.get());
  return found;
}

const GameObject* SceneIndex::named(std::string_view name) {
  refresh();
  for (const auto& entry : learn(names_, name, true))
    if (const auto object = entry.lock(); object && visible(*object)) return object.get();
  return nullptr;
}

std::vector<const GameObject*> SceneIndex::tagged(std::string_view tag) {
  refresh();
  return visibleOf(learn(tags_, tag, false));
}

// A true answer also moves the baseline, so asking again with no change gives false; an empty
// scene counts as changed every time.
bool SceneIndex::objectsChanged() {
  const auto& objects = engine_.objects();
  // Objects are only ever appended, so any change moves the count or the last one.
  const bool same = objects.size() == objectCount_ && !objects.empty() &&
                    firstObject_.lock() == objects.front() && lastObject_.lock() == objects.back();
  if (same) return false;
  objectCount_ = objects.size();
  firstObject_ = objects.empty() ? nullptr : objects.front();
  lastObject_ = objects.empty() ? nullptr : objects.back();
  return true;
}

}  // namespace sp::autopilot
