#include "app/headless_run.h"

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
  Engine engine(config);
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
