#include "app/autopilot/scene_index.h"

#include <bitset>
#include <cstdint>
#include <optional>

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

void SceneIndex::gather(Labelled& byName, Labelled& byTag) const {
  for (auto& [name, entries] : byName) entries.clear();
  for (auto& [tag, entries] : byTag) entries.clear();
  gatherFrom(byName, byTag, 0);
}

void SceneIndex::gatherFrom(Labelled& byName, Labelled& byTag, std::size_t first) const {
  const std::bitset<64> nameLengths = lengthsOf(byName), tagLengths = lengthsOf(byTag);
  const auto& objects = engine_.objects();
  for (std::size_t i = first; i < objects.size(); ++i) {
    const auto& object = objects[i];
    if (object->destroyed()) continue;
    const bool shown = visible(*object);
    if (auto* entries = entriesOf(byName, nameLengths, object->name()))
      entries->push_back({object, object.get(), shown});
    if (auto* entries = entriesOf(byTag, tagLengths, object->tag()))
      entries->push_back({object, object.get(), shown});
  }
}

void SceneIndex::rememberGathered() {
  gathered_.clear();
  for (const auto& object : engine_.objects()) gathered_.push_back(object->serial());
}

std::optional<std::size_t> SceneIndex::firstAdded() const {
  const auto& objects = engine_.objects();
  std::size_t seen = 0;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const std::uint64_t serial = objects[i]->serial();
    if (serial == 0) return std::nullopt;  // cannot be told apart
    while (seen < gathered_.size() && gathered_[seen] != serial) ++seen;
    if (seen == gathered_.size()) return i;
    ++seen;
  }
  return objects.size();
}

void SceneIndex::refreshFrame() {
  frame_ = engine_.time().frameCount;
  const bool relabelled = labelChanges_ != engine_.labelChanges();
  const bool changed = labelledSet_.changed(engine_);
  // Nothing shown, hidden, destroyed, added or relabelled since the last look: what was visible
  // then still is.
  const bool unseen = visibilityChanges_ != engine_.visibilityChanges();
  visibilityChanges_ = engine_.visibilityChanges();
  if (!relabelled && !changed && !unseen) return;
  const std::optional<std::size_t> added =
      changed && !relabelled ? firstAdded() : std::optional<std::size_t>{};
  if (relabelled || (changed && !added)) {
    labelChanges_ = engine_.labelChanges();
    gather(names_, tags_);
    rememberGathered();
    return;
  }
  // Objects only leave destroyed and only arrive at the end, so the lists gathered stay in the
  // engine's order when those that left are dropped and those that arrived are appended. Only
  // objects that left can have been freed: with the set unchanged every candidate still lives.
  for (auto* labelled : {&names_, &tags_})
    for (auto& [key, candidates] : *labelled) {
      if (changed)
        std::erase_if(candidates, [](const Candidate& candidate) {
          return candidate.object.expired() || candidate.raw->destroyed();
        });
      for (auto& candidate : candidates) candidate.shown = visible(*candidate.raw);
    }
  if (changed) {
    gatherFrom(names_, tags_, *added);
    rememberGathered();
  }
}

SceneIndex::Candidates& SceneIndex::learnAfresh(Labelled& labelled, RecentKey& slot,
                                                std::string_view key, bool byName) {
  std::size_t index = 0;
  while (index < labelled.size() && labelled[index].first != key) ++index;
  if (index == labelled.size()) {
    Labelled learnt{{std::string(key), {}}}, none;
    if (byName)
      gather(learnt, none);
    else
      gather(none, learnt);
    labelled.push_back(std::move(learnt.front()));
  }
  slot = {key.data(), key.size(), index};
  return labelled[index].second;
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
  for (const auto& candidate : learn(names_, recentNames_, name, true))
    if (const GameObject* object = candidate.seen()) return object;
  return nullptr;
}

std::vector<const GameObject*> SceneIndex::tagged(std::string_view tag) {
  std::vector<const GameObject*> found;
  eachTagged(tag, [&found](const GameObject& object) {
    found.push_back(&object);
    return true;
  });
  return found;
}

bool SceneIndex::ObjectSet::changed(const Engine& engine) {
  const auto& objects = engine.objects();
  // Objects are only ever appended, so any change moves the count or the last one.
  const bool same = objects.size() == count && !objects.empty() &&
                    first.lock() == objects.front() && last.lock() == objects.back();
  if (same) return false;
  count = objects.size();
  first = objects.empty() ? nullptr : objects.front();
  last = objects.empty() ? nullptr : objects.back();
  return true;
}

}  // namespace sp::autopilot
