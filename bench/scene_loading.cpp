// Cost of building a scene of N objects from its JSON: a flat list of top objects beside the same
// count linked into one parent chain by numeric ids (the deepest tree a file can describe). Per
// object, the chain should cost a small constant factor over the flat list, whatever N.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_engine.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

nlohmann::json sceneOf(int64_t count, bool chained) {
  nlohmann::json objects = nlohmann::json::array();
  for (int64_t i = 1; i <= count; ++i) {
    nlohmann::json entry = {{"id", i}, {"name", "link"}};
    if (chained && i > 1) entry["parent"] = i - 1;
    objects.push_back(std::move(entry));
  }
  return nlohmann::json{{"objects", std::move(objects)}};
}

void loadScene(benchmark::State& state, bool chained) {
  sp::Engine engine(benchEngineConfig("scene-loading"));
  const nlohmann::json scene = sceneOf(state.range(0), chained);
  for (auto _ : state) {
    const bool loaded = engine.loadSceneFromJson(scene, "Bench", "scenes/Bench.json");
    benchmark::DoNotOptimize(loaded);
    if (!loaded || engine.objects().size() != static_cast<std::size_t>(state.range(0)))
      state.SkipWithError("the scene did not load");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FlatScene(benchmark::State& state) {
  loadScene(state, false);
}
void ParentChain(benchmark::State& state) {
  loadScene(state, true);
}

BENCHMARK(FlatScene)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(ParentChain)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
