/*
 * Keeps delayed calls in reusable slots, ordered by a heap of small keys that each name a slot.
 * Scheduling fills a slot and pushes its key; firing pops the due keys and gives their slots back.
 * A sweep, run from scheduling, discards calls whose targets are gone.
 */
#include "platform/engine/delayed_call_queue.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/engine/registry.h"

namespace sp {

void DelayedCallQueue::schedule(DelayedCall call, double due, std::uint64_t serial) {
  if (keys_.size() >= sweepAt_) dropCallsOfFreedTargets();
  std::uint32_t slot = 0;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    slots_[slot] = std::move(call);
    freeSlots_.pop_back();
  } else {
    if (slots_.size() >= std::numeric_limits<std::uint32_t>::max())
      throw std::length_error("too many delayed calls");
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(std::move(call));
  }
  keys_.push_back({due, serial, slot});
  std::push_heap(keys_.begin(), keys_.end(), FiresLater{});
}

int DelayedCallQueue::pending(const Component& owner, std::string_view op) const {
  int count = 0;
  for (const Key& key : keys_) {
    const DelayedCall& call = slots_[key.slot];
    // A new component may sit at a freed one's address, so the owner match alone is not enough.
    if (call.owner == &owner && call.op->name == op && call.target) ++count;
  }
  return count;
}

void DelayedCallQueue::dropCallsOfFreedTargets() {
  // The calls of freed components would otherwise wait out their delays holding on to them.
  std::erase_if(keys_, [this](const Key& key) {
    if (slots_[key.slot].target) return false;
    slots_[key.slot] = {};
    freeSlots_.push_back(key.slot);
    return true;
  });
  std::make_heap(keys_.begin(), keys_.end(), FiresLater{});
  // Doubling spaces out the sweeps: 200 calls left set the next at 400, 100 left at 256.
  sweepAt_ = std::max(kFirstSweep, keys_.size() * 2);
}

void DelayedCallQueue::clear() {
  keys_.clear();
  slots_.clear();
  freeSlots_.clear();
  firing_.clear();
  sweepAt_ = kFirstSweep;
}

}  // namespace sp
