// Cost of one engine frame with N objects that each carry an every-frame component, beside a
// bare loop of virtual calls over the same count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench_engine.h"
#include "opaque_call.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace {

using Clock = std::chrono::steady_clock;

class Spinner : public sp::Component {
 public:
  float angle = 0;
  void onUpdate() override { angle += 1.0f; }
  static void describe(sp::TypeBuilder<Spinner>&) {}
};
const sp::AutoRegister<Spinner> spinnerType("BenchSpinner");

// An every-frame component that only counts its calls: the cost measured is the dispatch. The
// baseline's items count theirs the same way, so both sides prove that every call was made.
class Idler : public sp::Component {
 public:
  std::int64_t calls = 0;
  void onUpdate() override { ++calls; }
  static void describe(sp::TypeBuilder<Idler>&) {}
};
const sp::AutoRegister<Idler> idlerType("BenchIdler");

void EngineFrame(benchmark::State& state) {
  sp::Engine engine(benchEngineConfig("frame-loop"));
  for (int64_t i = 0; i < state.range(0); ++i) engine.createObject("o").addComponent<Spinner>();
  engine.runFrame();  // first-frame steps
  for (auto _ : state) engine.runFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BareVirtualLoop(benchmark::State& state) {
  const auto items = bench_opaque::countingItems(state.range(0));
  for (auto _ : state) bench_opaque::hitAll(items);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// An engine frame dispatching N empty every-frame components (each on its own object), against
// a loop of N real virtual calls, timed side by side in the same iterations.
void Goal_P1_FrameDispatch(benchmark::State& state) {
  const int64_t count = state.range(0);
  sp::Engine engine(benchEngineConfig("frame-loop"));
  std::vector<Idler*> idlers;
  for (int64_t i = 0; i < count; ++i)
    idlers.push_back(engine.createObject("o").addComponent<Idler>());
  engine.runFrame();  // first-frame steps
  for (Idler* idler : idlers) idler->calls = 0;
  const auto items = bench_opaque::countingItems(count);
  Clock::duration frames{}, bare{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine.runFrame();
    const auto t1 = Clock::now();
    bench_opaque::hitAll(items);
    const auto t2 = Clock::now();
    frames += t1 - t0;
    bare += t2 - t1;
  }
  if (!bench_opaque::everyHit(items, state.iterations()))
    state.SkipWithError("the bare loop did not run");
  for (const Idler* idler : idlers)
    if (idler->calls != state.iterations()) {
      state.SkipWithError("the engine frame skipped a component");
      break;
    }
  state.counters["ratio"] =
      std::chrono::duration<double>(frames) / std::chrono::duration<double>(bare);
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
