// The window client's goals, measured under whatever display there is (under Xvfb, Mesa's
// software OpenGL), on two cores with two llvmpipe threads, as a slow machine would have it:
// W1, frames per second at 1280x720 in mission 12, riding, shadows on, the world, its widgets
// and the ads drawn each frame (on the first two cores the process may use: `taskset -c 0,1`); W2,
// the longest time from a mission's activation to its first drawn frame, over all twelve (the first
// pays for loading the models). Each row is labelled with the SDL video driver that drew; without a
// real display (no window, or SDL's dummy or offscreen driver) the rows fail as skipped.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/autopilot/engine_player_io.h"
#include "app/game_start.h"
#include "app/replay/input_recorder.h"
#include "app/window/widget_layer.h"
#include "app/window/window_frame.h"
#include "app/window/window_input.h"
#include "app/window/world_view.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/packages/virtual_input.h"
#include "platform/window/gl_window.h"
#include "platform/window/shape_renderer.h"
#include "state/game_constants.h"

namespace {

using Clock = std::chrono::steady_clock;

// The window, or the reason there is none a person could see.
std::string openWindow(sp::window::GlWindow& gl) {
  std::string error;
  if (!gl.open("Saddle Patrol benchmark", 1280, 720, error))
    return "no display for the window: " + error;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver.empty() || driver == "dummy" || driver == "offscreen")
    return "no real display: SDL's video driver is \"" + driver + "\"";
  return {};
}

struct Client {
  sp::window::GlWindow gl;
  std::optional<sp::window::ShapeRenderer> shapes;  // made once the window's context is there
  sp::window::WidgetLayer widgets;
  sp::window::WindowInput input;
  sp::window::WorldView world;
};

// The client's window and its world, or the reason they cannot be had.
std::string openClient(Client& client) {
  if (auto error = openWindow(client.gl); !error.empty()) return error;
  client.shapes.emplace();
  std::string error;
  if (!client.world.open(client.gl.sdl(), {}, error)) return "the world cannot be drawn: " + error;
  return {};
}

sp::EngineConfig benchConfig(const char* name) {
  const auto dataDir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dataDir);
  sp::EngineConfig config;
  config.dataDir = dataDir;
  return config;
}

void Goal_W1_WindowFps(benchmark::State& state) {
  sp::setLogEcho(false);
  Client client;
  if (auto error = openClient(client); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  sp::Engine engine(benchConfig("sp-bench-window"));
  sp::GameConstants::activeLevel = 12;
  if (!sp::launchGame(engine, "GamePlay")) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  sp::window::FrameDrawers drawers{client.gl, *client.shapes, client.widgets, client.input,
                                   client.world};
  sp::replay::InputRecorder door(engine);
  // Into play: past the objective box, then riding ahead for the rest of the run.
  sp::autopilot::EngineControls controls(engine);
  for (int i = 0; i < 600 && !controls.click("ObjectiveOkButton").empty(); ++i) engine.runFrame();
  sp::VirtualInput::of(engine).setAxis("Vertical", 1);
  int frames = 0;
  const auto start = Clock::now();
  double engineSeconds = 0, drawSeconds = 0;
  for (auto _ : state) {
    const auto frameStart = Clock::now();
    client.input.feed(door);
    engine.runFrame();
    const auto drawStart = Clock::now();
    sp::window::drawGameFrame(engine, drawers, std::nullopt, false, 0);
    client.gl.present();
    ++frames;
    engineSeconds += std::chrono::duration<double>(drawStart - frameStart).count();
    drawSeconds += std::chrono::duration<double>(Clock::now() - drawStart).count();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double fps = seconds > 0 ? frames / seconds : 0;
  const sp::window::RenderTally& tally = client.world.tally();
  if (tally.frames != frames || tally.trianglesMax == 0) {
    state.SkipWithError("the frames drew nothing");
    return;
  }
  state.SetLabel("video " + tally.videoDriver + ", " + tally.shadowTechnique + " shadows");
  state.counters["fps"] = fps;
  state.counters["ratio"] = fps;
  state.counters["goal"] = 60;
  state.counters["higher_is_better"] = 1;
  state.counters["engine_ms"] = 1000 * engineSeconds / frames;
  state.counters["draw_ms"] = 1000 * drawSeconds / frames;
  state.counters["draw_calls"] = static_cast<double>(tally.drawCallsMax);
  state.counters["triangles"] = static_cast<double>(tally.trianglesMax);
  state.counters["objects"] = static_cast<double>(engine.objects().size());
}

void Goal_W2_MissionFirstFrame(benchmark::State& state) {
  sp::setLogEcho(false);
  Client client;
  if (auto error = openClient(client); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  sp::Engine engine(benchConfig("sp-bench-window-first-frame"));
  sp::window::FrameDrawers drawers{client.gl, *client.shapes, client.widgets, client.input,
                                   client.world};
  double longest = 0, first = 0;
  int activations = 0;
  for (auto _ : state) {
    for (int mission = 1; mission <= 12; ++mission) {
      sp::GameConstants::activeLevel = mission;
      const auto start = Clock::now();
      if (!engine.loadSceneNow("GamePlay")) {
        state.SkipWithError("the gameplay scene did not load");
        return;
      }
      sp::window::drawGameFrame(engine, drawers, std::nullopt, false, 0);
      client.gl.present();
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (activations++ == 0) first = seconds;
      longest = std::max(longest, seconds);
      engine.runFrame();
    }
  }
  if (engine.activeSceneName() != "GamePlay" || client.world.tally().frames != activations) {
    state.SkipWithError("the missions were not drawn");
    return;
  }
  state.SetLabel("video " + client.world.tally().videoDriver);
  state.counters["longest_s"] = longest;
  state.counters["first_s"] = first;
  state.counters["ratio"] = longest;
  state.counters["goal"] = 0.5;
}

}  // namespace

BENCHMARK(Goal_W1_WindowFps)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Goal_W2_MissionFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  // A slow machine's share: two cores (the first two the process may use, so that
  // `taskset -c 0,1` picks them, or two quieter ones on a shared machine), and as many threads for
  // Mesa's software rasteriser (read when the first OpenGL context is made).
  cpu_set_t allowed, cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    int kept = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu)
      if (CPU_ISSET(cpu, &allowed)) {
        CPU_SET(cpu, &cores);
        ++kept;
      }
    sched_setaffinity(0, sizeof cores, &cores);
  }
  setenv("LP_NUM_THREADS", "2", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
