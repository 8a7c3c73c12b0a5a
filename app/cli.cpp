#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "app/headless_run.h"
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
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (!dataDir.empty()) options.dataDir = dataDir;
  return runHeadless(options);
}

}  // namespace sp
