#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"

namespace sp {

struct TypeDesc;

// The components on the per-frame lists, kept by type. Each type's listed components sit in
// creation order with their live flags side by side, so a frame reads the flags without
// touching the components. For each moment the visiting order (execution order, then creation
// order) is a list of runs, each a stretch of one type's components; where types do not
// interleave in that order, a moment visits one type after the other.
class MomentLists {
 public:
  // A component that has started joins the lists of the moments its type overrides.
  void add(Component& component);
  // Keeps the dense flag of a listed component in step with the component: set while it is live
  // and not resting.
  void refresh(const Component& component) {
    if (component.listed_) types_[component.listType_].live[component.listSlot_] = runs(component);
  }
  // Drops the destroyed components (end of frame).
  void removeDestroyed();
  void clear();

  // Runs one moment for every live listed component, in visiting order. The lists do not change
  // while a moment runs (components join at the start pass and leave at the end of the frame).
  template <void (Component::*moment)()>
  void run(Moment which);

 private:
  struct TypeList {
    const TypeDesc* type = nullptr;
    int executionOrder = 0;
    std::uint32_t moments = 0;
    std::vector<Component*> members;  // creation order
    std::vector<std::uint8_t> live;   // beside members
  };
  struct Run {
    std::uint32_t type;
    std::uint32_t begin;
    std::uint32_t end;
  };
  static constexpr std::size_t kMoments = 4;

  static bool runs(const Component& c) { return c.live_ && !c.resting_; }

  static constexpr std::size_t momentIndex(Moment which) {
    switch (which) {
      case kMomentUpdate:
        return 0;
      case kMomentFixedUpdate:
        return 1;
      case kMomentLateUpdate:
        return 2;
      case kMomentAnimatorIK:
        return 3;
      case kMomentTriggerEnter:  // trigger moments are dispatched by the physics, not listed
      case kMomentTriggerStay:
      case kMomentTriggerExit:
        break;
    }
    return 0;
  }
  const std::vector<Run>& runsOf(Moment which) {
    const std::size_t m = momentIndex(which);
    if (runsStale_[m]) rebuildRuns(m);
    return runs_[m];
  }
  void rebuildRuns(std::size_t moment);

  std::vector<TypeList> types_;
  std::unordered_map<const TypeDesc*, std::uint32_t> typeIndex_;
  std::array<std::vector<Run>, kMoments> runs_;
  std::array<bool, kMoments> runsStale_{};
};

template <void (Component::*moment)()>
void MomentLists::run(Moment which) {
  const std::vector<Run>& runs = runsOf(which);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Run run = runs[r];
    const TypeList& list = types_[run.type];
    const std::size_t end = std::min<std::size_t>(run.end, list.members.size());
    for (std::size_t i = run.begin; i < end; ++i)
      if (list.live[i]) (list.members[i]->*moment)();
  }
}

}  // namespace sp
