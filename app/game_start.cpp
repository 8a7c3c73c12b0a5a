/*
 * A refused first scene stops the start before the ad facade's start step has run.
 */
#include "app/game_start.h"

#include "platform/engine/engine.h"
#include "services/zell_ad_handler.h"

namespace sp {

bool launchGame(Engine& engine, const std::string& firstScene) {
  if (!engine.loadSceneNow(firstScene)) return false;
  ZellAdHandler::RunOnStart();
  return true;
}

}  // namespace sp
