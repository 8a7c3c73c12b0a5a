#include "world/bg_sound_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {

Handle<BgSoundController> BgSoundController::instance;

void BgSoundController::onCreated() {
  BgSoundController* kept = instance.get();
  if (kept && kept != this && !kept->destroyed() && !kept->gameObject().destroyed()) {
    engine().destroy(gameObject());
    return;
  }
  instance = Handle<BgSoundController>(this);
  // Only whole root objects survive a load: the music leaves its parent rather than keeping the
  // parent alive with it.
  if (gameObject().parent()) {
    logInfo("BgSoundController on \"{}\": moved to the top of the scene to survive loads",
            gameObject().name());
    gameObject().setParent(nullptr);
  }
  engine().keepAcrossLoads(gameObject());
}

void BgSoundController::describe(TypeBuilder<BgSoundController>&) {}

namespace {
const AutoRegister<BgSoundController> bgSoundType("BgSoundController");
}  // namespace

}  // namespace sp
