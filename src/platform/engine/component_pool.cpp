/*
 * Hands out fixed-size slots from 64-byte-aligned blocks. The first usable request fixes the slot
 * size; after that a request takes the last freed slot, else the next untouched one, and a new
 * block is added once the newest is used up. Requests that do not fit go to the aligned heap.
 * Deallocation must repeat the size and alignment given at allocation, since fits() picks the way
 * back from them. Blocks are released only by the destructor.
 */
#include "platform/engine/component_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SP_POOL_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SP_POOL_POISONING 1
#endif
#endif

#ifdef SP_POOL_POISONING
#include <sanitizer/asan_interface.h>
// Free slots read as freed memory to the address sanitizer, so a use after free is still caught.
#define SP_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define SP_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define SP_POISON(address, size) ((void)(address), (void)(size))
#define SP_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace sp {

ComponentPool::~ComponentPool() {
  for (const auto& [block, bytes] : blocks_) {
    SP_UNPOISON(block, bytes);
    ::operator delete (block, std::align_val_t{kBlockAlignment});
  }
}

bool ComponentPool::fits(std::size_t bytes, std::size_t alignment) const {
  return bytes <= slotSize_ && alignment <= kBlockAlignment && slotSize_ % alignment == 0;
}

void* ComponentPool::allocate(std::size_t bytes, std::size_t alignment) {
  // Rounds up to a multiple of the alignment, so neighbouring slots stay aligned: 100 bytes at
  // alignment 16 give (100 + 15) / 16 * 16 = 112.
  if (slotSize_ == 0 && alignment <= kBlockAlignment && bytes > 0)
    slotSize_ = (bytes + alignment - 1) / alignment * alignment;
  if (!fits(bytes, alignment)) return ::operator new (bytes, std::align_val_t{alignment});
  void* slot = nullptr;
  if (!freed_.empty()) {
    slot = freed_.back();
    freed_.pop_back();
  } else {
    if (fresh_ == freshEnd_) addBlock();
    slot = fresh_;
    fresh_ += slotSize_;
  }
  ++inUse_;
  SP_UNPOISON(slot, slotSize_);
  return slot;
}

void ComponentPool::deallocate(void* slot, std::size_t bytes, std::size_t alignment) noexcept {
  if (!slot) return;
  if (!fits(bytes, alignment)) {
    ::operator delete (slot, std::align_val_t{alignment});
    return;
  }
  SP_POISON(slot, slotSize_);
  --inUse_;
  try {
    freed_.push_back(slot);
  } catch (const std::bad_alloc&) {
    // Out of memory for the list of free slots: the slot stays unused.
  }
}

void ComponentPool::addBlock() {
  const std::size_t bytes = slotSize_ * nextBlockSlots_;
  // Reserving first means that recording the new block cannot throw and leak it.
  blocks_.reserve(blocks_.size() + 1);
  auto* block = static_cast<std::byte*>(::operator new (bytes, std::align_val_t{kBlockAlignment}));
  blocks_.emplace_back(block, bytes);
  SP_POISON(block, bytes);
  fresh_ = block;
  freshEnd_ = block + bytes;
  if (nextBlockSlots_ < kLargestBlockSlots) nextBlockSlots_ *= 2;
}

}  // namespace sp
