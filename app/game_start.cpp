#include "app/game_start.h"

#include "platform/engine/engine.h"
#include "services/zell_ad_handler.h"

namespace sp {

bool startGame(Engine& engine) {
  if (!engine.loadSceneNow(kFirstScene)) return false;
  ZellAdHandler::RunOnStart();
  return true;
}

}  // namespace sp
