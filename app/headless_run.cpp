/*
 * Plays one session from start to exit status: the options become an engine configuration,
 * simulated ad faults are applied, the data folder is checked, the first scene is launched and the
 * frames run. Bad input found before the launch returns at once, while a replay that cannot be
 * saved or a scene that failed to load is reported after the frames, so the engine still quits.
 */
#include "app/headless_run.h"

#include <fmt/ranges.h>

#include "app/ad_faults.h"
#include "app/exit_status.h"
#include "app/game_start.h"
#include "app/replay/replay_run.h"
#include "app/replay/state_hash.h"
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
      return kExitBadInput;
    }
  if (!dataFolderFree(engine)) return kExitBadInput;
  logInfo("Saddle Patrol starting; progress is kept in {}", engine.dataDir().string());
  replay::InputRecorder input(engine);
  std::optional<replay::Recording> recording;
  if (options.record) {
    replay::ReplayHeader settings;
    settings.seed = options.seed;
    settings.frameTime = options.frameTime;
    settings.offline = options.offline;
    settings.adFaults = options.adFaults;
    // The recording exists before the launch, so it is in place when the first scene loads.
    recording.emplace(engine, input, std::move(settings));
  }
  if (!launchGame(engine)) return kExitFailed;
  // A frame count wins over the seconds when both are set.
  if (options.frames)
    engine.runFrames(static_cast<int>(*options.frames));
  else
    engine.runSeconds(options.seconds);
  int status = kExitSuccess;
  if (recording) {
    // Hashed before quit(), so it describes the state after the last frame run.
    const std::uint64_t hash = replay::stateHash(engine);
    if (auto error = recording->save(*options.record, hash); !error.empty()) {
      logError("{}", error);
      status = kExitBadInput;
    } else {
      logInfo("Replay written to {} (final state hash {:016x})", *options.record, hash);
    }
  }
  engine.quit();
  logInfo("Ran {} frames, {:.2f} s of game time", engine.time().frameCount, engine.time().gameTime);
  if (const auto& failed = engine.failedSceneLoads(); !failed.empty()) {
    logError("The run failed: the scene \"{}\" could not be loaded{}", failed.front(),
             failed.size() > 1 ? fmt::format(" ({} failed loads in all)", failed.size()) : "");
    // An earlier failure to save the replay keeps its own status.
    if (status == kExitSuccess) status = kExitFailed;
  }
  return status;
}

}  // namespace sp
