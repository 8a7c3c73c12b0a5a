/*
 * Moves a mission forward when the player enters, stays in or leaves a trigger, with the object's
 * tag choosing the reaction. Waypoints hide themselves, reveal the next point and, for "Action",
 * run a step that depends on the active mission. Endings share one path: beginCompletion is called
 * at once, and Complete follows after a delay and calls LevelComplete on the manager. The static
 * firstObjectiveCleared carries progress from one waypoint object to the next, while timer and
 * oneTimeCheck belong to a single hold zone.
 */
#include "mission/destination_point.h"

#include "cameras/my_look_at.h"
#include "mission/dialog_script.h"
#include "mission/game_play_manager.h"
#include "mission/level_manager.h"
#include "mission/scene_refs.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"
#include "platform/physics/collider.h"
#include "state/game_constants.h"

namespace sp {
namespace {

bool isPlayer(const Collider& other) {
  return other.gameObject().compareTag("Player");
}

}  // namespace

void DestinationPoint::onStart() {
  // Replaces whatever the gpm field held with the manager found in the scene; the trigger methods
  // rely on this handle.
  gpm = Handle<GamePlayManager>(engine().findObjectOfType<GamePlayManager>());
  GamePlayManager* controller = need(gpm, *this, "gpm (the scene's GamePlayManager)");
  if (!controller) return;
  // Aims the arrows at this point. Each point does so on its own start, so one that starts later
  // takes the arrows over from an earlier one. Empty entries and arrows without a MyLookAt are
  // skipped.
  for (const auto& arrow : controller->arrows)
    if (GameObject* object = arrow.get())
      if (auto* look = object->getComponent<MyLookAt>())
        look->target = Handle<GameObject>(&gameObject());
}

void DestinationPoint::onTriggerEnter(Collider& other) {
  if (!isPlayer(other)) return;
  GamePlayManager* controller = need(gpm, *this, "gpm");
  if (!controller) return;
  const GameObject& self = gameObject();
  if (self.compareTag("Action")) {
    gameObject().setActive(false);
    setShown(nextDestination, true, *this, "nextDestination");
    setShown(controller->heroCanvas, false, *controller, "heroCanvas");
    setShown(controller->horseCanvas, false, *controller, "horseCanvas");
    controller->resetJoystick();
    reachWaypoint(*controller);
  }
  // Only hands on to the next point: the canvases, the joystick and the mission step are left
  // alone.
  if (self.compareTag("Barrel")) {
    gameObject().setActive(false);
    setShown(nextDestination, true, *this, "nextDestination");
  }
  if (self.compareTag("Finish")) {
    gameObject().setActive(false);
    setShown(controller->mainCanvas, false, *controller, "mainCanvas");
    controller->resetJoystick();
    controller->beginCompletion();
    // The object is already inactive at this point, so the ending depends on the delayed call
    // still running for an inactive object.
    invoke("Complete", kCompleteDelay);
  }
}

// Runs the step of the active mission when an "Action" point is reached. Missions without a case,
// such as 2 or 3, change nothing here beyond what onTriggerEnter already did.
void DestinationPoint::reachWaypoint(GamePlayManager& controller) {
  switch (GameConstants::activeLevel) {
    case 1:
      // Mission 1 passes here twice. The first waypoint finds the flag false, shows the next
      // objective and sets it; the second finds it true and ends the mission after 1.2 seconds.
      // The flag has to be shared, as the two waypoints are separate objects.
      if (GameConstants::firstObjectiveCleared) {
        setShown(controller.mainCanvas, false, controller, "mainCanvas");
        controller.beginCompletion();
        invoke("Complete", kFirstStageDelay);
      } else {
        showObjective(controller, "Ride Horse And Go to Jewellery Shop !!");
        GameConstants::firstObjectiveCleared = true;
      }
      break;
    case 4:
      hideArrows(controller);
      hideTraffic(controller);
      break;
    case 5:
      showObjective(controller, "Escort Police Car !!");
      break;
    case 6:
      // The same two-stage scheme as mission 1, but the second waypoint starts the fight instead
      // of ending the mission.
      if (GameConstants::firstObjectiveCleared) {
        hideTraffic(controller);
        showObjective(controller, "Attack gangsters !!");
        hideArrows(controller);
      } else {
        showObjective(controller, "Ride Horse and Protect Policeman !!");
        GameConstants::firstObjectiveCleared = true;
      }
      break;
    case 7:
      showObjective(controller, "Follow car and give traffic ticket!!");
      break;
    case 8:
      hideTraffic(controller);
      showObjective(controller, "Attack gangsters !!");
      GameConstants::firstObjectiveCleared = true;
      hideArrows(controller);
      break;
    case 10:
      hideTraffic(controller);
      showObjective(controller, "Dismount Horse and Fight with Gangsters!!");
      hideArrows(controller);
      break;
    case 12:
      hideArrows(controller);
      hideTraffic(controller);
      showObjective(controller, "Attack gangsters !!");
      break;
    default:
      break;
  }
}

void DestinationPoint::onTriggerStay(Collider& other) {
  if (!gameObject().compareTag("Metal") || !isPlayer(other)) return;
  GamePlayManager* controller = need(gpm, *this, "gpm");
  if (!controller) return;
  logInfo("Inside");
  setShown(controller->radialBar, true, *controller, "radialBar");
  // timer is a fraction of the hold, not seconds: a step of 0.02 s adds 0.004, so 250 such steps
  // fill it.
  timer += engine().deltaTime() / kHoldSeconds;
  // The plain timer stands in when the ring image is missing, so the zone can still be completed
  // without it.
  float fill = timer;
  if (auto* ring = needOn<Image>(controller->loadingBar, *controller, "loadingBar")) {
    ring->setFillAmount(timer);
    fill = ring->fillAmount();
  }
  // Stay events go on arriving while the player remains inside, so oneTimeCheck keeps Complete
  // from being scheduled again. It is not reset on exit, so coming back does not end the mission
  // twice.
  if (fill >= 1 && !oneTimeCheck) {
    logInfo("Inside For 5-Secs");
    setShown(controller->mainCanvas, false, *controller, "mainCanvas");
    setShown(controller->radialBar, false, *controller, "radialBar");
    controller->beginCompletion();
    invoke("Complete", kCompleteDelay);
    oneTimeCheck = true;
  }
}

void DestinationPoint::onTriggerExit(Collider& other) {
  if (!gameObject().compareTag("Metal") || !isPlayer(other)) return;
  GamePlayManager* controller = need(gpm, *this, "gpm");
  if (!controller) return;
  // The hold must be unbroken: leaving after 4 seconds starts the count from zero. An ending that
  // is already scheduled is not cancelled.
  timer = 0;
  setShown(controller->radialBar, false, *controller, "radialBar");
  if (auto* ring = needOn<Image>(controller->loadingBar, *controller, "loadingBar"))
    ring->setFillAmount(0);
}

// Runs more than a second after it was scheduled, so the manager is looked up again instead of
// being kept from the trigger call.
void DestinationPoint::Complete() {
  if (GamePlayManager* controller = need(gpm, *this, "gpm")) controller->LevelComplete();
}

void DestinationPoint::hideArrows(GamePlayManager& controller) {
  for (std::size_t i = 0; i < controller.arrows.size(); ++i)
    if (GameObject* arrow = needEntry(controller.arrows, i, controller, "arrows"))
      arrow->setActive(false);
}

void DestinationPoint::hideTraffic(GamePlayManager& controller) {
  if (LevelManager* setup = need(controller.lm, controller, "lm"))
    setShown(setup->trafficObj, false, *setup, "trafficObj");
}

void DestinationPoint::showObjective(GamePlayManager& controller, const char* text) {
  if (DialogScript* box = need(controller.dialogScript, controller, "dialogScript"))
    box->show(text);
}

void DestinationPoint::describe(TypeBuilder<DestinationPoint>& t) {
  t.field("gpm", &DestinationPoint::gpm);
  t.field("nextDestination", &DestinationPoint::nextDestination);
  t.field("timer", &DestinationPoint::timer);
  t.field("oneTimeCheck", &DestinationPoint::oneTimeCheck);
  t.op("Complete", &DestinationPoint::Complete);
  t.schedules({"Complete"});
  // A waypoint hands on to its next point, or at a chain's end to a marker of the destination.
  t.validate([](const DestinationPoint& self, std::vector<std::string>& problems) {
    // "Finish" and "Metal" points end the mission and never use nextDestination, so only these two
    // tags require it.
    const GameObject& point = self.gameObject();
    if (point.compareTag("Action") || point.compareTag("Barrel"))
      requireSet(self.nextDestination, "nextDestination", problems);
  });
}

namespace {
const AutoRegister<DestinationPoint> destinationType("DestinationPoint");
}  // namespace

}  // namespace sp
