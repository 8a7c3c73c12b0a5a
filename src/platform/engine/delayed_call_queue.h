#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/value.h"

namespace sp {

struct OpDesc;

// A component's operation to run once game time reaches `due`.
struct DelayedCall {
  Handle<Component> target;
  Component* owner = nullptr;  // the target while the handle holds; compared, never read, after
  const OpDesc* op = nullptr;
  std::vector<Value> args;
};

// The pending delayed calls: each stored once in a slot, with a heap of (due time, scheduling
// order) keys over them, so a frame touches only the calls that are due.
class DelayedCallQueue {
 public:
  void schedule(DelayedCall call, double due, std::uint64_t serial);
  // Calls of `owner` to the operation named `op` whose target still exists.
  int pending(const Component& owner, std::string_view op) const;
  // Takes every call due by `now`, then runs each whose target still exists, as
  // run(target, call): soonest first, in scheduling order among equals. Calls scheduled
  // meanwhile wait for the next round.
  template <class Run>
  void fireDue(double now, Run&& run);
  void clear();

 private:
  struct Key {
    double due;
    std::uint64_t serial;
    std::uint32_t slot;
  };
  // The heap's order: the key that fires first is on top.
  struct FiresLater {
    bool operator()(const Key& a, const Key& b) const {
      return a.due > b.due || (a.due == b.due && a.serial > b.serial);
    }
  };
  void dropCallsOfFreedTargets();

  static constexpr std::size_t kFirstSweep = 256;

  std::vector<DelayedCall> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Key> keys_;  // a heap by FiresLater
  std::vector<std::uint32_t> firing_;
  std::size_t sweepAt_ = kFirstSweep;
};

template <class Run>
void DelayedCallQueue::fireDue(double now, Run&& run) {
  if (keys_.empty() || keys_.front().due > now) return;
  std::vector<std::uint32_t> batch = std::move(firing_);
  batch.clear();
  while (!keys_.empty() && keys_.front().due <= now) {
    std::pop_heap(keys_.begin(), keys_.end(), FiresLater{});
    batch.push_back(keys_.back().slot);
    keys_.pop_back();
  }
  for (const std::uint32_t slot : batch) {
    // Out of its slot first: the call may schedule others, which may reuse or move the slots.
    DelayedCall call = std::move(slots_[slot]);
    slots_[slot] = {};
    freeSlots_.push_back(slot);
    if (call.target) run(*call.owner, call);
  }
  firing_ = std::move(batch);
}

}  // namespace sp
