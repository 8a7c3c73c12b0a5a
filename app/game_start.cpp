#include "app/game_start.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/physics_world.h"
#include "services/zell_ad_handler.h"

namespace sp {

bool launchGame(Engine& engine, const std::string& firstScene) {
  // The physics world sets up its pools before the first frame, not in the frame that starts
  // the first mission.
  engine.system<PhysicsWorld>();
  if (!engine.loadSceneNow(firstScene)) return false;
  ZellAdHandler::RunOnStart();
  return true;
}

bool dataFolderFree(Engine& engine) {
  if (!engine.store().inUseElsewhere()) return true;
  logError(
      "The data folder {} is in use by another running game; close that one first, or give "
      "this one another --data-dir",
      engine.dataDir().string());
  return false;
}

}  // namespace sp
