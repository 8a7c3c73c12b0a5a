/*
 * Runs the game engine in a window, either played by a person or a script, or as the picture of a
 * replay. For play, the command line is parsed into one options struct, from which runWindow
 * builds the engine, the window and its drawers, then loops: poll events, draw, save screenshots,
 * present, feed the input, step the engine, play sounds and pace. For a replay the control is
 * turned round: the replay runner drives the engine, and a callback draws, plays sounds and paces.
 * Both paths draw through drawGameFrame and open the window before styling the widgets and opening
 * the world.
 */
#include "app/window/window_client.h"

#include <SDL.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <iostream>
#include <thread>

#include "app/ad_faults.h"
#include "app/display_check.h"
#include "app/exit_status.h"
#include "app/game_start.h"
#include "app/headless_run.h"
#include "app/option_checks.h"
#include "app/replay/input_recorder.h"
#include "app/replay/replay_run.h"
#include "app/replay/state_hash.h"
#include "app/window/inspector.h"
#include "app/window/scripted_player.h"
#include "app/window/widget_layer.h"
#include "app/window/widget_style.h"
#include "app/window/window_frame.h"
#include "app/window/window_input.h"
#include "app/window/window_sounds.h"
#include "app/window/world_view.h"
#include "menus/settings_panel.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/store/data_dir.h"
#include "platform/window/gl_window.h"
#include "platform/window/shape_renderer.h"
#include "platform/window/sound_mixer.h"
#include "state/game_constants.h"

namespace sp {
namespace {

// What the command line asked for. An empty optional means the option was not given; the pairs in
// `screenshots` hold the second and the file to write.
struct WindowOptions {
  HeadlessOptions game;
  std::optional<double> seconds;
  int width = 1280, height = 720;
  bool unpaced = false;
  std::vector<std::pair<double, std::string>> screenshots;
  std::vector<window::ScriptedPlayer::Click> clicks;
  std::vector<window::ScriptedPlayer::Key> keys;
  std::vector<window::ScriptedPlayer::Move> moves;
  std::optional<std::string> record;
  std::optional<std::string> inspect;
  std::optional<int> mission;
  std::optional<std::string> renderStats;
  render::RenderQuality quality;
  bool qualityGiven = false;  // --no-shadows or --resolution-scale: else the settings panel's
};

// What the settings panel's quality (0 low, 1 medium, 2 high) draws.
render::RenderQuality qualityForSetting(int level) {
  // Levels outside 0 to 2 fall to the nearest end, so a stored -1 draws as low and a 5 as high.
  if (level <= 0) return {.shadows = false, .resolutionScale = 0.5f};
  if (level == 1) return {.shadows = true, .resolutionScale = 0.75f};
  return {.shadows = true, .resolutionScale = 1.0f};
}

// Opens the drawn world on the window, or says why not.
bool openWorld(window::WorldView& world, window::GlWindow& gl,
               const render::RenderQuality& quality) {
  std::string error;
  if (world.open(gl.sdl(), quality, error)) return true;
  logError("Window: cannot draw the world: {}", error);
  return false;
}

using Clock = std::chrono::steady_clock;

// Returns the exit status: 2 for a bad ad fault, a data folder that is not free or a bad key name,
// kExitBadInput when no window opens, 3 when the world cannot be drawn, 1 when the game does not
// launch, else 0. A screenshot, replay or stats file that cannot be written is only logged and
// leaves the status at 0.
int runWindow(const WindowOptions& options) {
  EngineConfig config;
  config.seed = options.game.seed;
  // The same step goes into a recording's header, and the loop below paces itself to match it.
  config.frameTime = 1.0 / 60.0;
  config.dataDir = resolveDataDir(options.game.dataDir);
  config.internetReachable = !options.game.offline;
  Engine engine(config);
  // An empty error means the fault was applied; the first one refused ends the run before a window
  // opens.
  for (const auto& fault : options.game.adFaults)
    if (auto error = applyAdFault(fault, adSimulation(engine)); !error.empty()) {
      logError("--ads {}: {}", fmt::join(fault, " "), error);
      return 2;
    }
  if (!dataFolderFree(engine)) return 2;
  window::ScriptedPlayer scripted(options.clicks, options.keys, options.moves);
  if (auto error = scripted.checkKeys(); !error.empty()) {
    logError("--key-at: {}", error);
    return 2;
  }
  // Declared ahead of the drawers because locals are destroyed in reverse order: the world,
  // widgets and shapes are gone before the window they draw on.
  window::GlWindow gl;
  std::string error;
  if (!gl.open("Saddle Patrol", options.width, options.height, error)) {
    logError("Window: cannot open a window: {}", error);
    return kExitBadInput;
  }
  window::styleWidgets();
  window::ShapeRenderer shapes;
  window::SoundMixer mixer(engine.assetsDir());
  window::SoundScene sounds;
  window::WindowInput input;
  window::WidgetLayer widgets;
  window::Inspector inspector;
  if (options.inspect) inspector.selectWhenOpen(*options.inspect);
  window::WorldView world;
  // The quality the player chose in the settings panel, unless the command line says otherwise;
  // a change in the panel takes effect at the next start.
  const render::RenderQuality quality =
      options.qualityGiven ? options.quality
                           : qualityForSetting(engine.store().getInt(SettingsPanel::kQuality, 2));
  if (!openWorld(world, gl, quality)) return 3;
  window::FrameDrawers drawers{gl, shapes, widgets, input, world, &inspector};
  logInfo("Saddle Patrol starting in a window; progress is kept in {}", engine.dataDir().string());
  // Input passes through this recorder in each run; a Recording is attached to it only with
  // --record, so recorded and plain runs feed the engine the same way.
  replay::InputRecorder door(engine);
  std::optional<replay::Recording> recording;
  if (options.record) {
    replay::ReplayHeader settings;
    settings.source = "window";
    settings.seed = options.game.seed;
    settings.frameTime = config.frameTime;
    settings.offline = options.game.offline;
    settings.adFaults = options.game.adFaults;
    recording.emplace(engine, door, std::move(settings));
  }
  if (options.mission) {
    // Straight into the mission, unlocked in this run's data folder (tests and screenshots).
    const int unlocked = engine.store().getInt(GameConstants::unlockedLevels, 1);
    // The larger value wins so that progress is never lowered: with 5 unlocked, --mission 3 leaves
    // 5 and --mission 8 raises it to 8.
    engine.store().setInt(GameConstants::unlockedLevels, std::max(unlocked, *options.mission));
    // Has to be set before launchGame, which goes straight to the GamePlay scene.
    GameConstants::activeLevel = *options.mission;
  }
  if (!launchGame(engine, options.mission ? "GamePlay" : kFirstScene)) return 1;

  // One flag for each screenshot, by index. It is taken on the first frame at or after its time,
  // and flags still false after the loop are reported as missed.
  std::vector<bool> shot(options.screenshots.size(), false);
  bool debug = false, closed = false;
  double frameMs = 0;
  const auto frameBudget = std::chrono::duration<double>(1.0 / 60.0);
  // Each turn draws the state left by the previous engine step and only then steps again, so
  // `now`, read at the top, belongs to the picture being drawn.
  for (;;) {
    const auto frameStart = Clock::now();
    const double now = engine.time().realTime;
    if (engine.hasQuit() || closed) break;
    // Both limits read the engine's own frame count and clock, not the wall clock. With --frames 0
    // the loop ends before drawing anything.
    if (options.game.frames && engine.time().frameCount >= *options.game.frames) break;
    // The margin absorbs rounding: a clock summed from steps of 1/60 s can stand a hair below 2.0
    // after 120 frames, which would cost an extra frame.
    if (options.seconds && now >= *options.seconds - 1e-9) break;

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) closed = true;
      // Key repeats are ignored, so holding F3 toggles the overlay once and does not make it
      // flicker.
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3 && !event.key.repeat)
        debug = !debug;
      // The order decides who gets an event: ImGui is handed each one, then the inspector, and the
      // game's input only those the inspector did not take. The flags passed on tell the input
      // when the pointer or keyboard is in use elsewhere.
      gl.passToWidgets(event);
      if (inspector.handle(event, engine, widgets.mouseOnWidgets())) continue;
      input.handle(event, widgets.mouseOnWidgets() || inspector.hasPointer(),
                   inspector.hasKeyboard());
    }
    // The scripted step is an argument, so it is worked out before this frame is drawn and sees
    // the widgets as the previous frame left them.
    window::drawGameFrame(engine, drawers, scripted.step(now, widgets), debug, frameMs);
    // Screenshots come after drawing but before present(), since the content of an OpenGL back
    // buffer is undefined once it has been swapped.
    for (std::size_t i = 0; i < shot.size(); ++i) {
      if (shot[i] || now < options.screenshots[i].first) continue;
      // Set before saving, so a failing file is reported once and not tried again on each later
      // frame.
      shot[i] = true;
      int colours = 0;
      if (gl.savePng(options.screenshots[i].second, error, colours))
        logInfo("Window: saved {} at {:.2f} s, {} colours", options.screenshots[i].second, now,
                colours);
      else
        logError("Window: screenshot: {}", error);
    }
    gl.present();

    // When the inspector holds the game, the window keeps drawing but no input is fed and the
    // engine stands still. Otherwise the input must be fed first, so that the step that follows
    // can use it.
    if (inspector.runsFrame()) {
      input.feed(door);
      engine.runFrame();
    }
    mixer.play(sounds.voices(engine));
    // Vsync paces the frames where the display honours it; the sleep covers the ones that do not.
    if (!options.unpaced) {
      // Time spent includes drawing, the engine step and any wait in present(), so the sleep only
      // fills the rest of the 16.7 ms: after 10 ms of work it asks for about 6.7.
      const auto spent = Clock::now() - frameStart;
      if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
    }
    // Taken after the sleep, so a paced run shows about 16.7 ms however little work it did. The
    // next frame's debug text displays it.
    frameMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
  }
  for (std::size_t i = 0; i < shot.size(); ++i)
    if (!shot[i])
      logError("Window: no screenshot {}: the run ended first", options.screenshots[i].second);
  if (recording) {
    // Hashed before quit() below, so the value describes the state after the last frame and not an
    // engine already shut down.
    const std::uint64_t hash = replay::stateHash(engine);
    if (auto failure = recording->save(*options.record, hash); !failure.empty())
      logError("--record {}: {}", *options.record, failure);
    else
      logInfo("Replay written to {} (final state hash {:016x})", *options.record, hash);
  }
  if (options.renderStats) {
    if (world.writeTally(*options.renderStats, error))
      logInfo("Window: render stats written to {}", *options.renderStats);
    else
      logError("--render-stats: {}", error);
  }
  // The loop may have ended because the game itself quit, in which case quitting again is skipped.
  if (!engine.hasQuit()) engine.quit();
  logInfo("Ran {} frames, {:.2f} s of game time", engine.time().frameCount, engine.time().gameTime);
  return 0;
}

}  // namespace

// Sets up the window, then hands control to runReplay and returns its status; returns 2 when the
// window or the world cannot be opened.
int watchReplayInWindow(const std::filesystem::path& file, const replay::PlayOptions& options,
                        std::ostream& out) {
  window::GlWindow gl;
  std::string error;
  if (!gl.open("Saddle Patrol replay", 1280, 720, error)) {
    out << "replay --window: cannot open a window: " << error << "\n";
    return 2;
  }
  window::styleWidgets();
  window::ShapeRenderer shapes;
  window::WidgetLayer widgets;
  window::WindowInput input;  // drawn widgets queue presses here, which nobody feeds: watch only
  input.allowPointerCapture(false);
  window::WorldView world;
  // The empty braces take RenderQuality's defaults: no engine exists yet whose store could give
  // the settings panel's choice.
  if (!openWorld(world, gl, {})) return 2;
  // No inspector is given here, and drawGameFrame skips a null one.
  window::FrameDrawers drawers{gl, shapes, widgets, input, world};
  std::optional<window::SoundMixer> mixer;  // opened with the replay's engine, on its first frame
  window::SoundScene sounds;
  replay::PlayOptions watched = options;
  const auto frameBudget = std::chrono::duration<double>(1.0 / 60.0);
  // The callback captures the locals above by reference, so it must not be called after this
  // function returns. It answers false once the window is closed, though that last frame is still
  // drawn and paced.
  watched.afterFrame = [&](Engine& engine) {
    const auto frameStart = Clock::now();
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) open = false;
      gl.passToWidgets(event);
    }
    window::drawGameFrame(engine, drawers, std::nullopt, false, 0);
    gl.present();
    if (!mixer) mixer.emplace(engine.assetsDir());
    mixer->play(sounds.voices(engine));
    const auto spent = Clock::now() - frameStart;
    // Without this sleep, a display that ignores vsync would show the replay as fast as it can be
    // drawn.
    if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
    return open;
  };
  return replay::runReplay(file, watched, out);
}

// Binds the options to fields, parses, then fills in the fields that need converting. The run
// starts only when the command line is valid and a display is present.
int runWindowCommandLine(int argc, char** argv) {
  CLI::App app{
      "Saddle Patrol in a window: the game from its loading screen, with you at the "
      "controls (WASD or arrows move, the mouse turns the camera, the right button aims, the "
      "left button or space fires, E mounts and dismounts, Esc pauses a mission and goes back "
      "in menus, F3 shows the debug overlay).",
      "saddle-patrol play"};
  app.footer(kExitStatusHelp);
  WindowOptions options;
  std::string dataDir;
  std::vector<std::string> adFaults;
  app.add_option("--seconds", options.seconds,
                 "Seconds of game clock to run (default: until closed)")
      ->check(numberWithin(0, 1e6, "seconds"));
  app.add_option("--frames", options.game.frames, "Frames to run (default: until closed)")
      ->check(numberWithin(0, static_cast<double>(replay::kMaxFrames), "frames"));
  app.add_option("--seed", options.game.seed, "Seed of the random draws, for repeatable runs")
      ->check(seedNumber());
  app.add_option("--data-dir", dataDir, "Folder of the saved progress (as for the headless game)");
  app.add_flag("--offline", options.game.offline, "Run without an internet connection");
  app.add_option("--ads", adFaults, "A fault of the simulated ad networks (repeatable)");
  app.add_option("--width", options.width, "Window width (default 1280)")
      ->check(CLI::Range(320, 7680));
  app.add_option("--height", options.height, "Window height (default 720)")
      ->check(CLI::Range(200, 4320));
  // CLI11 fills each pair from two words: `--screenshot-at 2.5 a.png` adds {2.5, "a.png"}, and
  // repeating the option appends another pair.
  app.add_option("--screenshot-at", options.screenshots,
                 "Save a PNG of the window at SECONDS of the unscaled game clock (repeatable)")
      ->type_name("SECONDS FILE");
  app.add_option("--click-at", options.clicks,
                 "Click the on-screen button NAME at SECONDS, as the pointer would (repeatable)")
      ->type_name("SECONDS NAME");
  app.add_option("--key-at", options.keys,
                 "Hold the key NAME (an SDL key name: W, Space, E, Escape) from SECONDS for "
                 "HELD seconds (repeatable)")
      ->type_name("SECONDS NAME HELD");
  app.add_option("--move-at", options.moves,
                 "Move the mouse PIXELS to the right (left if negative) at SECONDS, turning the "
                 "aim (repeatable)")
      ->type_name("SECONDS PIXELS");
  app.add_option("--record", options.record,
                 "Write a replay of the run to FILE (saddle-patrol replay FILE plays it)");
  app.add_option("--inspect", options.inspect,
                 "The object the inspector (F1) selects once it is open and the object exists")
      ->type_name("NAME");
  app.add_flag("--unpaced", options.unpaced, "Run frames as fast as drawing allows (tests)");
  app.add_option("--mission", options.mission,
                 "Start in mission N, unlocked in this run's data folder (tests, screenshots)")
      ->check(CLI::Range(1, 12));
  app.add_option("--render-stats", options.renderStats,
                 "Write what the frames drew to FILE as JSON (draw calls, triangles, models, "
                 "clips, particle systems, shadows)");
  bool noShadows = false;
  app.add_flag("--no-shadows", noShadows,
               "Draw without shadows (slower machines); without this and --resolution-scale the "
               "settings panel's quality decides");
  // The option's handle is kept because the value alone cannot tell whether it was typed: an
  // explicit 1 may equal the default.
  auto* scale =
      app.add_option("--resolution-scale", options.quality.resolutionScale,
                     "Draw the world at this share of the window's resolution (0.25 to 1)")
          ->check(CLI::Range(0.25f, 1.0f));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also raises --help as a ParseError. app.exit prints the help or the message and
    // returns 0 for help, so only real mistakes give the bad-input status.
    return app.exit(e) == 0 ? kExitSuccess : kExitBadInput;
  }
  // Checked after parsing, so --help still works on a machine without a display.
  if (auto missing = missingDisplay(); !missing.empty()) {
    std::cerr << "play: " << missing << "\n";
    return kExitBadInput;
  }
  if (!dataDir.empty()) options.game.dataDir = dataDir;
  options.quality.shadows = !noShadows;
  // Either option sets the panel's choice aside entirely: with --no-shadows alone, the scale is
  // RenderQuality's default and not the one of the panel's level.
  options.qualityGiven = noShadows || scale->count() > 0;
  options.game.adFaults = adFaultWords(adFaults);
  return runWindow(options);
}

}  // namespace sp
