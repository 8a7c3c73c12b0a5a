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
  // The first menu and the gameplay scene are read and laid out now, so that the frames that
  // build them ahead only build.
  engine.layOutScene("MainMenu");
  engine.layOutScene("GamePlay");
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
