// The whole campaign, headless, as `saddle-patrol campaign` plays it: how many simulated seconds
// it covers per wall second, and its heaviest frame against a 60 Hz frame's 16.7 ms.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/autopilot/campaign.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60.0;

// CPU seconds of this thread: beside the wall clock, a figure other work on the machine does not
// inflate.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The campaign's figures, with its wall time taken around the whole run: scene loads, the bot and
// the start-up count as much as the engine's frames.
sp::autopilot::CampaignFigures playCampaign(benchmark::State& state, double& wallSeconds,
                                            bool timeFramesOnCpu) {
  sp::autopilot::CampaignOptions options;
  options.seed = 1;
  options.timeFramesOnCpu = timeFramesOnCpu;
  options.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "assets";
  sp::autopilot::CampaignFigures figures;
  std::ostringstream out;
  const auto start = std::chrono::steady_clock::now();
  if (sp::autopilot::runCampaign(options, out, &figures) != 0)
    state.SkipWithError("the campaign was not won 12/12");
  wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(figures);
  return figures;
}

void Goal_C1_CampaignSpeed(benchmark::State& state) {
  double simulated = 0, wall = 0, cpu = 0, inFrames = 0;
  for (auto _ : state) {
    const double cpuBefore = threadSeconds();
    double wallSeconds = 0;
    const auto figures = playCampaign(state, wallSeconds, false);
    cpu += threadSeconds() - cpuBefore;
    simulated += figures.simulatedSeconds;
    wall += wallSeconds;
    inFrames += figures.wallSeconds;
  }
  state.counters["frames_only_ratio"] = inFrames > 0 ? simulated / inFrames : 0;
  state.counters["cpu_ratio"] = cpu > 0 ? simulated / cpu : 0;
  state.counters["game_seconds"] = simulated / static_cast<double>(state.iterations());
  state.counters["ratio"] = wall > 0 ? simulated / wall : 0;
}

void Goal_C2_HeaviestFrame(benchmark::State& state) {
  double heaviest = 0, heaviestCpu = 0;
  long long frame = 0, cpuFrame = 0, frames = 0;
  for (auto _ : state) {
    double wallSeconds = 0;
    const auto figures = playCampaign(state, wallSeconds, true);
    if (figures.heaviestFrameSeconds > heaviest) {
      heaviest = figures.heaviestFrameSeconds;
      frame = figures.heaviestFrame;
    }
    if (figures.heaviestFrameCpuSeconds > heaviestCpu) {
      heaviestCpu = figures.heaviestFrameCpuSeconds;
      cpuFrame = figures.heaviestCpuFrame;
    }
    frames = figures.frames;
  }
  state.counters["heaviest_ms"] = heaviest * 1e3;
  state.counters["heaviest_frame"] = static_cast<double>(frame);
  state.counters["heaviest_cpu_ms"] = heaviestCpu * 1e3;
  state.counters["heaviest_cpu_frame"] = static_cast<double>(cpuFrame);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["ratio"] = heaviest / kFrameBudget;
}

}  // namespace

BENCHMARK(Goal_C1_CampaignSpeed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Goal_C2_HeaviestFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
