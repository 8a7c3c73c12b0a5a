#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sp {
class Engine;
class GameObject;
}  // namespace sp

namespace sp::autopilot {

// The visible objects of the names and tags asked for, as they stood at the frame's first
// question. A name or tag is learnt on its first question; the objects carrying it are gathered
// again only when objects were added, removed, renamed or retagged, and every frame only those
// are looked at again. Entries are weak, so an object destroyed or hidden since the frame's first
// question (say by a tap in the same frame) reads as gone.
class SceneIndex {
 public:
  explicit SceneIndex(const Engine& engine) : engine_(engine) {}

  const GameObject* named(std::string_view name);
  std::vector<const GameObject*> tagged(std::string_view tag);
  // Calls `visit` with each object `tagged` would list, in the same order, without the list;
  // stops early when `visit` returns false.
  template <class Visit>
  void eachTagged(std::string_view tag, Visit visit);
  // The visible objects that carry a component `carries` accepts. The carriers are looked for
  // once per set of objects: again only after an object was added or removed.
  template <class Accept>
  std::vector<const GameObject*> carrying(std::string_view kind, Accept carries);

 private:
  using Entries = std::vector<std::weak_ptr<const GameObject>>;
  using Keyed = std::vector<std::pair<std::string, Entries>>;
  // An object carrying a name or tag asked for, and whether it was visible at the frame's first
  // question.
  struct Candidate {
    std::weak_ptr<const GameObject> object;
    const GameObject* raw = nullptr;  // valid while `object` has not expired
    bool shown = false;
    // The object if it is still visible and was at the frame's first question.
    const GameObject* seen() const;
  };
  using Candidates = std::vector<Candidate>;
  using Labelled = std::vector<std::pair<std::string, Candidates>>;
  // Which objects the scene holds, to tell whether any were added or removed since.
  struct ObjectSet {
    std::size_t count = 0;
    std::weak_ptr<const GameObject> first, last;
    // Whether the set differs from the one last seen; the set is then remembered.
    bool changed(const Engine& engine);
  };

  // Where a key asked for before was found, by the address of the text it was asked with (the
  // callers ask with the same constants every frame); checked against the text on every use.
  struct RecentKey {
    const char* data = nullptr;
    std::size_t size = 0;
    std::size_t index = 0;
  };
  using RecentKeys = std::array<RecentKey, 256>;

  // Takes the frame's first look at the scene; later questions in the frame only check the frame.
  void refresh();
  void refreshFrame();
  void gather(Labelled& byName, Labelled& byTag) const;
  // Adds the candidates among the engine's objects from `first` on.
  void gatherFrom(Labelled& byName, Labelled& byTag, std::size_t first) const;
  void rememberGathered();
  // Where the objects added since the last gather begin, or nothing when that cannot be told.
  std::optional<std::size_t> firstAdded() const;
  Candidates& learn(Labelled& labelled, RecentKeys& recent, std::string_view key, bool byName);
  Candidates& learnAfresh(Labelled& labelled, RecentKey& slot, std::string_view key, bool byName);
  static RecentKey& slotOf(RecentKeys& recent, const char* data) {
    return recent[(reinterpret_cast<std::uintptr_t>(data) * 0x9E3779B97F4A7C15ull) >> 56];
  }
  static std::vector<const GameObject*> visibleOf(const Entries& entries);
  // Whether objects were added or removed since the carriers were last looked for.
  bool objectsChanged() { return carrierSet_.changed(engine_); }

  const Engine& engine_;
  std::int64_t frame_ = -1;
  Labelled names_;
  Labelled tags_;
  RecentKeys recentNames_{}, recentTags_{};
  Keyed carriers_;
  ObjectSet labelledSet_, carrierSet_;
  std::uint64_t labelChanges_ = 0;
  std::uint64_t visibilityChanges_ = 0;
  std::vector<std::uint64_t> gathered_;  // the serials of the objects at the last gather
};

template <class Visit>
void SceneIndex::eachTagged(std::string_view tag, Visit visit) {
  refresh();
  for (const auto& candidate : learn(tags_, recentTags_, tag, false))
    if (const GameObject* object = candidate.seen())
      if (!visit(*object)) return;
}

}  // namespace sp::autopilot

#include "app/autopilot/scene_index_carrying.h"
