#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/lifetimes.h"

namespace sp {

// Storage for the components of one type: fixed-size slots carved from large blocks, freed
// slots reused first. A type's components (each with its shared-ownership counts, which live in
// the same slot) sit side by side, so a frame visiting them walks memory in order.
//
// The first request sets the slot size; a request that does not fit a slot goes to the heap.
// Used from the main thread only, like the rest of the engine.
class ComponentPool {
 public:
  ComponentPool() = default;
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;
  ~ComponentPool();

  void* allocate(std::size_t bytes, std::size_t alignment);
  void deallocate(void* slot, std::size_t bytes, std::size_t alignment) noexcept;

  std::size_t slotSize() const { return slotSize_; }
  std::size_t slotsInUse() const { return inUse_; }

 private:
  static constexpr std::size_t kBlockAlignment = 64;  // a cache line
  static constexpr std::size_t kFirstBlockSlots = 64;
  static constexpr std::size_t kLargestBlockSlots = 4096;

  bool fits(std::size_t bytes, std::size_t alignment) const;
  void addBlock();

  std::size_t slotSize_ = 0;
  std::size_t nextBlockSlots_ = kFirstBlockSlots;
  std::vector<std::pair<std::byte*, std::size_t>> blocks_;  // start, size in bytes
  std::byte* fresh_ = nullptr;  // the untouched part of the newest block
  std::byte* freshEnd_ = nullptr;
  std::vector<void*> freed_;
  std::size_t inUse_ = 0;
};

// The pool of component (or scene object) type T. It is never destroyed, so a handle that outlives
// everything else (a static, say) can still let go of its slot at exit.
template <class T>
ComponentPool& componentPoolOf() {
  static ComponentPool* const pool = new ComponentPool;
  return *pool;
}

// Hands std::allocate_shared the slots of Owner's pool, each aligned to at least `kAlignment`.
// It holds no state, so the shared counts that sit first in each slot take no room for it.
template <class Owner, std::size_t kAlignment = 1, class T = Owner>
class PoolAllocator {
 public:
  using value_type = T;
  template <class U>
  struct rebind {
    using other = PoolAllocator<Owner, kAlignment, U>;
  };

  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<Owner, kAlignment, U>&) {}

  T* allocate(std::size_t count) {
    return static_cast<T*>(componentPoolOf<Owner>().allocate(count * sizeof(T), kSlotAlignment));
  }
  void deallocate(T* slot, std::size_t count) noexcept {
    componentPoolOf<Owner>().deallocate(slot, count * sizeof(T), kSlotAlignment);
  }

  // An object's end counts before its destructor runs, so no handle reaches it half-destroyed.
  template <class U>
  void destroy(U* object) noexcept {
    Lifetimes::ended();
    object->~U();
  }

  template <class U>
  bool operator==(const PoolAllocator<Owner, kAlignment, U>&) const {
    return true;
  }

 private:
  static constexpr std::size_t kSlotAlignment = std::max(kAlignment, alignof(T));
};

}  // namespace sp
