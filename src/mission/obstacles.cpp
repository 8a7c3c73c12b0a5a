/*
 * Ends or pauses the mission when the player enters a trigger volume, with the volume's own tag
 * choosing the outcome. Both endings are handed to the wired GamePlayManager. LevelFail and
 * Complete are also registered by name as operations, beside the water branch that calls LevelFail
 * directly.
 */
#include "mission/obstacles.h"

#include "mission/game_play_manager.h"
#include "mission/scene_refs.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/packages/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace sp {

void Obstacles::onTriggerEnter(Collider& other) {
  const GameObject& entering = other.gameObject();
  logInfo("other is: {}this is: {}", entering.name(), gameObject().name());
  if (!entering.compareTag("Player")) return;
  if (gameObject().compareTag("Water")) {
    if (auto* splash = getComponent<AudioSource>()) splash->play();
    LevelFail();
    return;
  }
  // oneTimeCheck lets this branch run once per object. It is set even if the path follower or the
  // rider is missing, so those errors are not logged again on a later touch.
  if (gameObject().compareTag("dialog") && !oneTimeCheck) {
    if (auto* mover = gameObject().getComponentInParent<PathFollower>())
      mover->stop();
    else
      logError("Obstacles on \"{}\": no path follower on it or its parents", gameObject().name());
    gameObject().setActive(false);
    if (GamePlayManager* controller = need(gpm, *this, "gpm"))
      if (GameObject* rider = need(controller->player, *controller, "player"))
        if (auto* body = rider->getComponent<RigidBody>()) body->setKinematic(true);
    oneTimeCheck = true;
  }
}

void Obstacles::LevelFail() {
  GamePlayManager* controller = need(gpm, *this, "gpm");
  // A decided mission keeps its result: water touched after a win neither shows the canvas nor
  // reaches GameOver().
  if (!controller || controller->missionOver() || controller->missionWon()) return;
  setShown(controller->mainCanvas, true, *controller, "mainCanvas");
  controller->GameOver();
}

void Obstacles::Complete() {
  GamePlayManager* controller = need(gpm, *this, "gpm");
  if (!controller || controller->missionOver()) return;
  // A missing canvas is logged and skipped, and the mission still completes.
  setShown(controller->mainCanvas, true, *controller, "mainCanvas");
  controller->LevelComplete();
}

void Obstacles::describe(TypeBuilder<Obstacles>& t) {
  t.field("gpm", &Obstacles::gpm);
  t.op("LevelFail", &Obstacles::LevelFail);
  t.op("Complete", &Obstacles::Complete);
}

namespace {
const AutoRegister<Obstacles> obstaclesType("Obstacles");
}  // namespace

}  // namespace sp
