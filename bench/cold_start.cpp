// The cold start of the headless game, as a new process makes it with no saved progress: the
// engine, the first scene and the steps that follow it, then frames until the first frame of the
// main menu has run. The loading screen's waits pass as frames at full speed, so only the work
// counts. The first start of the process is the figure: it pays for every file read and every
// cache filled for the first time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/game_start.h"
#include "bench_engine.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace {

constexpr const char* kMenu = "MainMenu";
constexpr long long kFrameLimit = 100000;

void Goal_C3_ColdStart(benchmark::State& state) {
  sp::EngineConfig config = benchEngineConfig("cold-start");
  config.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "assets";
  double first = -1, total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(config.dataDir);
    sp::Registry::instance().resetStatics();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    auto engine = std::make_unique<sp::Engine>(config);
    const bool launched = sp::launchGame(*engine);
    long long frames = 0;
    while (launched && engine->activeSceneName() != kMenu && frames < kFrameLimit) {
      engine->runFrame();
      ++frames;
    }
    if (launched && frames < kFrameLimit) engine->runFrame();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(engine->activeSceneName().data());
    state.PauseTiming();
    if (!launched || engine->activeSceneName() != kMenu)
      state.SkipWithError("the main menu was not reached");
    state.counters["frames"] = static_cast<double>(frames);
    engine.reset();
    state.ResumeTiming();
    if (first < 0) first = ms;
    total += ms;
  }
  std::filesystem::remove_all(config.dataDir);
  state.counters["mean_ms"] = total / static_cast<double>(state.iterations());
  state.counters["ratio"] = first;
}

}  // namespace

BENCHMARK(Goal_C3_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
