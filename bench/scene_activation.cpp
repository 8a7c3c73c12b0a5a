// The frame that loads the gameplay scene over a running one (about 2,000 objects out, as many
// in, with their moments): built in that frame from the files, or built ahead over the frames
// before it so that the load only activates it; and the build ahead itself, as every mission
// attempt after the first makes it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_engine.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"

namespace {

constexpr const char* kScene = "GamePlay";
constexpr int kFramesToPrepare = 200;

sp::EngineConfig gameConfig() {
  sp::EngineConfig config = benchEngineConfig("scene-activation");
  config.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "assets";
  return config;
}

void loadFrame(benchmark::State& state, sp::Engine& engine) {
  engine.loadScene(kScene);
  engine.runFrame();
  benchmark::DoNotOptimize(engine.objects().data());
  if (engine.activeSceneName() != kScene || engine.objects().size() < 500)
    state.SkipWithError("the gameplay scene did not load");
}

void GamePlayLoadBuiltAhead(benchmark::State& state) {
  sp::setLogEcho(false);
  sp::Registry::instance().resetStatics();
  sp::Engine engine(gameConfig());
  engine.loadSceneNow(kScene);
  for (auto _ : state) {
    state.PauseTiming();
    engine.prepareScene(kScene);
    for (int i = 0; i < kFramesToPrepare && !engine.scenePrepared(kScene); ++i) engine.runFrame();
    if (!engine.scenePrepared(kScene)) state.SkipWithError("the scene was not built ahead");
    state.ResumeTiming();
    loadFrame(state, engine);
  }
}

// The same load with every file read, parsed and laid out in its frame, as a first load is.
void GamePlayLoadBuiltInItsFrame(benchmark::State& state) {
  sp::setLogEcho(false);
  sp::Registry::instance().resetStatics();
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<sp::Engine>(gameConfig());
    engine->loadSceneNow(kScene);
    engine->runFrame();
    state.ResumeTiming();
    loadFrame(state, *engine);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}

// The frames that build the gameplay scene ahead once it has been built before, over an empty
// scene so that they do little else.
void GamePlayBuiltAheadAgain(benchmark::State& state) {
  sp::setLogEcho(false);
  sp::Registry::instance().resetStatics();
  sp::Engine engine(gameConfig());
  const nlohmann::json empty = {{"objects", nlohmann::json::array()}};
  for (auto _ : state) {
    state.PauseTiming();
    engine.loadSceneFromJson(empty, "Empty", "scenes/Empty.json");
    state.ResumeTiming();
    engine.prepareScene(kScene);
    for (int i = 0; i < kFramesToPrepare && !engine.scenePrepared(kScene); ++i) engine.runFrame();
    state.PauseTiming();
    if (!engine.scenePrepared(kScene)) state.SkipWithError("the scene was not built ahead");
    // Its load takes the build, so that the next round builds it again.
    loadFrame(state, engine);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(GamePlayBuiltAheadAgain)->Unit(benchmark::kMicrosecond);
BENCHMARK(GamePlayLoadBuiltAhead)->Unit(benchmark::kMicrosecond);
BENCHMARK(GamePlayLoadBuiltInItsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
