#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

#include "app/components_listing.h"
#include "app/headless_run.h"
#include "app/script_runner.h"
#include "platform/engine/log.h"

namespace sp {

int runCommandLine(int argc, char** argv) {
  CLI::App app{"Saddle Patrol: a mounted police officer's twelve missions, run headless."};
  HeadlessOptions options;
  std::string dataDir;
  app.add_option("--seconds", options.seconds, "Seconds of real time to run (default 30)");
  app.add_option("--frames", options.frames, "Frames to run instead of --seconds");
  app.add_option("--seed", options.seed, "Seed of the random draws, for repeatable runs");
  app.add_option("--data-dir", dataDir,
                 "Folder of the saved progress (default $SADDLE_PATROL_DATA, else "
                 "$XDG_DATA_HOME/saddle-patrol, else ~/.local/share/saddle-patrol)");
  app.add_option("--frame-time", options.frameTime, "Real seconds per frame (default 1/60)");

  CLI::App* script = app.add_subcommand(
      "script", "Run a scenario script that plays the game and checks what the player sees");
  std::string scriptFile;
  std::string scriptDataDir;
  script::ScriptOptions scriptOptions;
  script->add_option("FILE", scriptFile, "The script (see docs/scenarios.md)")->required();
  script->add_option("--data-dir", scriptDataDir,
                     "Folder of the saved progress (default: a fresh temporary folder, removed "
                     "afterwards)");
  script->add_option("--seed", scriptOptions.seed, "Seed of the random draws (default 0)");
  script->add_flag("--log", scriptOptions.echoLog, "Print the game's diagnostic lines");

  CLI::App* components = app.add_subcommand(
      "components", "List every component type and static class with its fields and operations");
  app.require_subcommand(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (script->parsed()) {
    if (!scriptDataDir.empty()) scriptOptions.dataDir = scriptDataDir;
    return script::runScript(scriptFile, scriptOptions, std::cout);
  }
  if (components->parsed()) {
    listComponents(std::cout);
    return 0;
  }
  if (!dataDir.empty()) options.dataDir = dataDir;
  return runHeadless(options);
}

}  // namespace sp
