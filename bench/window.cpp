// Frames per second of the window client at 1280x720 in mission 12, riding, with the scene, its
// widgets and the ads drawn each frame (under Xvfb this is Mesa's software OpenGL). Skips with a
// message when no display can be opened.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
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

void Goal_W1_WindowFps(benchmark::State& state) {
  sp::setLogEcho(false);
  sp::window::GlWindow gl;
  std::string error;
  if (!gl.open("Saddle Patrol benchmark", 1280, 720, error)) {
    state.SkipWithError(("no display for the window: " + error).c_str());
    return;
  }
  const auto dataDir = std::filesystem::temp_directory_path() / "sp-bench-window";
  std::filesystem::remove_all(dataDir);
  sp::EngineConfig config;
  config.dataDir = dataDir;
  sp::Engine engine(config);
  sp::GameConstants::activeLevel = 12;
  if (!sp::launchGame(engine, "GamePlay")) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  sp::window::ShapeRenderer shapes;
  sp::window::WidgetLayer widgets;
  sp::window::WindowInput input;
  sp::window::WorldView world;
  if (!world.open(gl.sdl(), {}, error)) {
    state.SkipWithError(("the world cannot be drawn: " + error).c_str());
    return;
  }
  sp::window::FrameDrawers drawers{gl, shapes, widgets, input, world};
  sp::replay::InputRecorder door(engine);
  // Into play: past the objective box, then riding ahead for the rest of the run.
  sp::autopilot::EngineControls controls(engine);
  for (int i = 0; i < 600 && !controls.click("ObjectiveOkButton").empty(); ++i) engine.runFrame();
  sp::VirtualInput::of(engine).setAxis("Vertical", 1);
  int frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    input.feed(door);
    engine.runFrame();
    sp::window::drawGameFrame(engine, drawers, std::nullopt, false, 0);
    gl.present();
    ++frames;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double fps = seconds > 0 ? frames / seconds : 0;
  state.counters["fps"] = fps;
  state.counters["ratio"] = fps;
  state.counters["goal"] = 60;
  state.counters["higher_is_better"] = 1;
  state.counters["objects"] = static_cast<double>(engine.objects().size());
}

}  // namespace

BENCHMARK(Goal_W1_WindowFps)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
