#include "app/headless_run.h"

#include <fmt/ranges.h>

#include "app/ad_faults.h"
#include "app/game_start.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/store/data_dir.h"

namespace sp {

int runHeadless(const HeadlessOptions& options) {
  EngineConfig config;
  config.seed = options.seed;
  config.frameTime = options.frameTime;
  config.dataDir = resolveDataDir(options.dataDir);
  config.internetReachable = !options.offline;
  Engine engine(config);
  for (const auto& fault : options.adFaults)
    if (auto error = applyAdFault(fault, adSimulation(engine)); !error.empty()) {
      logError("--ads {}: {}", fmt::join(fault, " "), error);
      return 2;
    }
  logInfo("Saddle Patrol starting; progress is kept in {}", engine.dataDir().string());
  if (!launchGame(engine)) return 1;
  if (options.frames)
    engine.runFrames(static_cast<int>(*options.frames));
  else
    engine.runSeconds(options.seconds);
  engine.quit();
  logInfo("Ran {} frames, {:.2f} s of game time", engine.time().frameCount, engine.time().gameTime);
  return 0;
}

}  // namespace sp
