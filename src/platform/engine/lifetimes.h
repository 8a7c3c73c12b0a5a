#pragma once

#include <atomic>
#include <cstdint>

namespace sp {

// Counts the ends of scene objects and components: each one marked destroyed or freed adds one. A
// reference that found its target alive at one count knows it still is while the count stands.
// Handles point only at objects and components, whose ends all count here.
class Lifetimes {
 public:
  static constexpr std::uint64_t kNever = 0;
  static std::uint64_t count() { return count_.load(std::memory_order_relaxed); }
  static void ended() { count_.fetch_add(1, std::memory_order_relaxed); }

 private:
  static inline std::atomic<std::uint64_t> count_{1};
};

}  // namespace sp
