#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

 private:
  using Entries = std::vector<std::weak_ptr<const GameObject>>;
  void refresh();
  void gather(std::unordered_map<std::string, Entries>& byName,
              std::unordered_map<std::string, Entries>& byTag) const;

  const Engine& engine_;
  std::int64_t frame_ = -1;
  std::unordered_map<std::string, Entries> names_;
  std::unordered_map<std::string, Entries> tags_;
};

}  // namespace sp::autopilot
