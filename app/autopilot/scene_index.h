#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sp {
class Engine;
class GameObject;
}  // namespace sp

namespace sp::autopilot {

// The visible objects of the names and tags asked for, gathered in one pass over the scene per
// frame instead of one pass per question. A name or tag is learnt on its first question and
// gathered in every later frame's pass. Entries are weak, so an object destroyed or hidden since
// the pass (say by a tap in the same frame) reads as gone.
class SceneIndex {
 public:
  explicit SceneIndex(const Engine& engine) : engine_(engine) {}

  const GameObject* named(std::string_view name);
  std::vector<const GameObject*> tagged(std::string_view tag);
  // The visible objects that carry a component `carries` accepts. The carriers are looked for
  // once per set of objects: again only after an object was added or removed.
  template <class Accept>
  std::vector<const GameObject*> carrying(std::string_view kind, Accept carries);

 private:
  using Entries = std::vector<std::weak_ptr<const GameObject>>;
  using Keyed = std::vector<std::pair<std::string, Entries>>;
  void refresh();
  void gather(Keyed& byName, Keyed& byTag) const;
  Entries& learn(Keyed& keyed, std::string_view key, bool byName);
  static std::vector<const GameObject*> visibleOf(const Entries& entries);
  // Whether objects were added or removed since the carriers were last looked for.
  bool objectsChanged();

  const Engine& engine_;
  std::int64_t frame_ = -1;
  Keyed names_;
  Keyed tags_;
  Keyed carriers_;
  std::size_t objectCount_ = 0;
  std::weak_ptr<const GameObject> firstObject_, lastObject_;
};

}  // namespace sp::autopilot

#include "app/autopilot/scene_index_carrying.h"
