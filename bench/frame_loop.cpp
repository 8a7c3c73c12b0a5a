// Cost of one engine frame with N objects that each carry an every-frame component, beside a
// bare loop of virtual calls over the same count.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace {

class Spinner : public sp::Component {
 public:
  float angle = 0;
  void onUpdate() override { angle += 1.0f; }
  static void describe(sp::TypeBuilder<Spinner>&) {}
};
const sp::AutoRegister<Spinner> spinnerType("BenchSpinner");

struct Bare {
  virtual ~Bare() = default;
  virtual void update() = 0;
};
struct BareSpinner : Bare {
  float angle = 0;
  void update() override { angle += 1.0f; }
};

void EngineFrame(benchmark::State& state) {
  sp::setLogEcho(false);
  sp::EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "sp-bench-frame-loop";
  sp::Engine engine(config);
  for (int64_t i = 0; i < state.range(0); ++i) engine.createObject("o").addComponent<Spinner>();
  engine.runFrame();  // first-frame steps
  for (auto _ : state) engine.runFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BareVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Bare>> items;
  for (int64_t i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<BareSpinner>());
  for (auto _ : state) {
    for (auto& item : items) item->update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BareVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_MAIN();
