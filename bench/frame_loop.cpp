// Cost of one engine frame with N objects that each carry an every-frame component, beside a
// bare loop of virtual calls over the same count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

// Outside an anonymous namespace and with two overriders, so that the compiler cannot tell
// which update a call reaches: the bare loop makes a real indirect call per item.
namespace frame_loop_bench {

struct Bare {
  virtual ~Bare() = default;
  virtual void update() = 0;
};
struct BareSpinner : Bare {
  float angle = 0;
  void update() override { angle += 1.0f; }
};
struct BareStill : Bare {
  void update() override {}
};

std::unique_ptr<Bare> makeSpinner() {
  return std::make_unique<BareSpinner>();
}
std::unique_ptr<Bare> makeStill() {
  return std::make_unique<BareStill>();
}

}  // namespace frame_loop_bench

namespace {

using frame_loop_bench::Bare;
using Clock = std::chrono::steady_clock;

class Spinner : public sp::Component {
 public:
  float angle = 0;
  void onUpdate() override { angle += 1.0f; }
  static void describe(sp::TypeBuilder<Spinner>&) {}
};
const sp::AutoRegister<Spinner> spinnerType("BenchSpinner");

// An every-frame component that does nothing: the cost measured is the dispatch alone.
class Idler : public sp::Component {
 public:
  void onUpdate() override {}
  static void describe(sp::TypeBuilder<Idler>&) {}
};
const sp::AutoRegister<Idler> idlerType("BenchIdler");

sp::EngineConfig benchConfig() {
  sp::setLogEcho(false);
  sp::EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "sp-bench-frame-loop";
  return config;
}

// Items made through a factory the optimiser cannot see, so it cannot guess their type.
std::vector<std::unique_ptr<Bare>> bareItems(int64_t count) {
  auto make = &frame_loop_bench::makeSpinner;
  benchmark::DoNotOptimize(make);
  std::vector<std::unique_ptr<Bare>> items;
  for (int64_t i = 0; i < count; ++i) items.push_back(make());
  return items;
}

void updateAll(const std::vector<std::unique_ptr<Bare>>& items) {
  for (const auto& item : items) item->update();
  benchmark::ClobberMemory();
}

// Each item turned once per pass (exact while the count of passes fits a float).
bool turnedEvery(const std::vector<std::unique_ptr<Bare>>& items,
                 benchmark::IterationCount passes) {
  for (const auto& item : items)
    if (static_cast<frame_loop_bench::BareSpinner&>(*item).angle != static_cast<float>(passes))
      return false;
  return true;
}

void EngineFrame(benchmark::State& state) {
  sp::Engine engine(benchConfig());
  for (int64_t i = 0; i < state.range(0); ++i) engine.createObject("o").addComponent<Spinner>();
  engine.runFrame();  // first-frame steps
  for (auto _ : state) engine.runFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BareVirtualLoop(benchmark::State& state) {
  const auto items = bareItems(state.range(0));
  for (auto _ : state) updateAll(items);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// An engine frame dispatching N empty every-frame components (each on its own object), against
// a loop of N real virtual calls, timed side by side in the same iterations.
void Goal_P1_FrameDispatch(benchmark::State& state) {
  const int64_t count = state.range(0);
  sp::Engine engine(benchConfig());
  std::vector<Idler*> idlers;
  for (int64_t i = 0; i < count; ++i)
    idlers.push_back(engine.createObject("o").addComponent<Idler>());
  engine.runFrame();  // first-frame steps
  const auto items = bareItems(count);
  Clock::duration frames{}, bare{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine.runFrame();
    const auto t1 = Clock::now();
    updateAll(items);
    const auto t2 = Clock::now();
    frames += t1 - t0;
    bare += t2 - t1;
  }
  if (!turnedEvery(items, state.iterations())) state.SkipWithError("the bare loop did not run");
  state.counters["ratio"] =
      std::chrono::duration<double>(frames) / std::chrono::duration<double>(bare);
  state.counters["goal"] = 1.5;
  state.counters["frame_ns"] = benchmark::Counter(
      std::chrono::duration<double, std::nano>(frames).count() / static_cast<double>(count),
      benchmark::Counter::kAvgIterations);
  state.counters["bare_ns"] = benchmark::Counter(
      std::chrono::duration<double, std::nano>(bare).count() / static_cast<double>(count),
      benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BareVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(Goal_P1_FrameDispatch)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_MAIN();
