// Cost of scheduling and firing one delayed call while many others wait, beside a like frame
// with nothing pending and a plain virtual call in its place.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench_engine.h"
#include "opaque_call.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPending = 1000;
constexpr int kFramesPerSample = 16;
constexpr float kFarFuture = 1.0e9f;

class Ticker : public sp::Component {
 public:
  benchmark::IterationCount fired = 0;
  void tick() { ++fired; }
  static void describe(sp::TypeBuilder<Ticker>& t) { t.op("tick", &Ticker::tick); }
};
const sp::AutoRegister<Ticker> tickerType("BenchTicker");

// The mean cost of one virtual call the optimiser cannot see through, over a long loop.
double virtualCallNanos() {
  constexpr int kItems = 4096;
  constexpr int kRounds = 256;
  const auto items = bench_opaque::countingItems(kItems);
  const auto start = Clock::now();
  for (int i = 0; i < kRounds; ++i) bench_opaque::hitAll(items);
  const auto took = Clock::now() - start;
  if (!bench_opaque::everyHit(items, kRounds)) return 0;
  return std::chrono::duration<double, std::nano>(took).count() / (double{kItems} * kRounds);
}

// One engine with the pending calls waiting and one without, built alike.
struct Scene {
  sp::Engine engine{benchEngineConfig("delayed-calls")};
  Ticker* ticker = nullptr;

  explicit Scene(bool withPendingCalls) {
    ticker = engine.createObject("ticker").addComponent<Ticker>();
    for (int i = 0; i < kPending; ++i) {
      auto* waiting = engine.createObject("waiting").addComponent<Ticker>();
      if (withPendingCalls) waiting->invoke("tick", kFarFuture + static_cast<float>(i));
    }
    engine.runFrame();  // first-frame steps
  }
};

// Frames in which one call is scheduled and fires while the other calls wait, against frames
// of a like scene with nothing pending in which a virtual call runs in its place. The ratio is
// frame against frame; `delayed_call_ns` is the difference per frame, the delayed call's own
// cost (scheduling, keeping the others waiting, firing), and `virtual_calls_per_delayed_call`
// puts it against the plain virtual call measured by the baseline loop below.
void Goal_P2_DelayedCall(benchmark::State& state) {
  Scene busy(true);
  Scene calm(false);
  const auto pokes = bench_opaque::countingItems(1);
  bench_opaque::Item& poke = *pokes.front();

  Clock::duration delayed{}, direct{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kFramesPerSample; ++i) {
      busy.ticker->invoke("tick", 0);
      busy.engine.runFrame();
    }
    const auto t1 = Clock::now();
    for (int i = 0; i < kFramesPerSample; ++i) {
      poke.hit();
      calm.engine.runFrame();
    }
    const auto t2 = Clock::now();
    delayed += t1 - t0;
    direct += t2 - t1;
  }
  const auto expected = state.iterations() * kFramesPerSample;
  if (busy.ticker->fired != expected || !bench_opaque::everyHit(pokes, expected))
    state.SkipWithError("a call did not run");
  if (busy.engine.pendingInvokes(*busy.ticker, "tick") != 0 ||
      busy.engine.pendingInvokes(*busy.engine.objects().back()->getComponent<Ticker>(), "tick") !=
          1)
    state.SkipWithError("the pending calls are not as set up");

  using Seconds = std::chrono::duration<double>;
  using Nanos = std::chrono::duration<double, std::nano>;
  state.counters["ratio"] = Seconds(delayed) / Seconds(direct);
  const double frames = static_cast<double>(expected);
  const double delayedFrameNs = Nanos(delayed).count() / frames;
  const double directFrameNs = Nanos(direct).count() / frames;
  state.counters["delayed_frame_ns"] = delayedFrameNs;
  state.counters["direct_frame_ns"] = directFrameNs;
  state.counters["delayed_call_ns"] = delayedFrameNs - directFrameNs;
  const double virtualNs = virtualCallNanos();
  if (virtualNs > 0)
    state.counters["virtual_calls_per_delayed_call"] = (delayedFrameNs - directFrameNs) / virtualNs;
}

}  // namespace

BENCHMARK(Goal_P2_DelayedCall);
BENCHMARK_MAIN();
