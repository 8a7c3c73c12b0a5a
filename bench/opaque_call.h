// Baselines of real virtual calls, for benchmarks that compare against one. The interface has
// two overriders and its items come from a factory picked at run time, so the optimiser cannot
// tell which function a call reaches: every call stays an indirect call.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace bench_opaque {

struct Item {
  virtual ~Item() = default;
  virtual void hit() = 0;
};
struct CountingItem : Item {
  std::int64_t hits = 0;
  void hit() override { ++hits; }
};
struct IdleItem : Item {
  void hit() override {}
};

inline std::unique_ptr<Item> makeCounting() {
  return std::make_unique<CountingItem>();
}
inline std::unique_ptr<Item> makeIdle() {
  return std::make_unique<IdleItem>();
}

// `count` counting items, made one by one.
inline std::vector<std::unique_ptr<Item>> countingItems(std::int64_t count) {
  bool idle = false;
  benchmark::DoNotOptimize(idle);
  auto make = idle ? &makeIdle : &makeCounting;
  benchmark::DoNotOptimize(make);
  std::vector<std::unique_ptr<Item>> items;
  for (std::int64_t i = 0; i < count; ++i) items.push_back(make());
  return items;
}

inline void hitAll(const std::vector<std::unique_ptr<Item>>& items) {
  for (const auto& item : items) item->hit();
  benchmark::ClobberMemory();
}

// Whether every item was hit `times` times: the baseline did its work.
inline bool everyHit(const std::vector<std::unique_ptr<Item>>& items, std::int64_t times) {
  for (const auto& item : items)
    if (static_cast<const CountingItem&>(*item).hits != times) return false;
  return true;
}

}  // namespace bench_opaque
