/*
 * Sets the gameplay scene up for the chosen rider and the active mission. On creation loadPlayer()
 * picks the rider and hands the rider, its canvas and its camera to GamePlayManager; on start
 * loadLevel() turns one row of kMissions into scene state and relies on that choice for the canvas
 * to hide and the rider to place. Missing scene references are passed over, so the rest of the
 * set-up still runs. GamePlayManager then plays the mission with the coins, kill target and chase
 * values left here.
 */
#include "mission/level_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

#include "cameras/smooth_follow_camera.h"
#include "mission/dialog_script.h"
#include "mission/game_play_manager.h"
#include "mission/scene_refs.h"
#include "mission/timer.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"
#include "platform/packages/material_changer.h"
#include "state/game_constants.h"

namespace sp {
namespace {

constexpr float kObjectiveDelay = 2.0f;
// Not a valid index, so it must be tested before the cast to size_t; missions 2 and 4 use it and
// hide the horse as well.
constexpr int kNoHorse = -1;

// One mission's set-up; unset values leave the scene's value.
struct MissionSetup {
  int coins;
  // Empty keeps the scene's number, while 0, as in mission 1, is written as a real target.
  std::optional<int> killTarget;
  bool showCounter;  // else the counter panel is hidden
  bool chase;
  const char* chaseCaption;  // nullptr: the scene's caption
  std::optional<float> chaseDrain;
  bool hideArrows;
  bool hideHorse;
  bool hideTraffic;
  bool delayedObjective;
  bool hideMainCanvas;
  // Stops time while the objective is read; DialogScript::hideObjBox() starts it again.
  bool freezeBriefing;
  int horseStart;  // index into startingPointsHorse, or kNoHorse
};

constexpr std::nullopt_t keep = std::nullopt;  // the scene's value stays

// clang-format off
const std::array<MissionSetup, LevelManager::kMissionCount> kMissions = {{
  // coins kills counter chase  caption         drain  arrows horse  traffic later  canvas freeze horse start
  {300,  0,    false,  false, nullptr,        keep,  false, false, false,  false, false, true,  0},
  {500,  2,    true,   false, nullptr,        keep,  true,  true,  false,  false, true,  true,  kNoHorse},
  {700,  keep, false,  true,  nullptr,        keep,  false, false, false,  false, true,  true,  1},
  {900,  3,    true,   false, nullptr,        keep,  true,  true,  true,   false, true,  true,  kNoHorse},
  {1100, 1,    false,  true,  "Escort Timer", keep,  false, false, false,  false, true,  true,  2},
  {1300, 4,    true,   false, nullptr,        keep,  false, false, false,  false, true,  true,  3},
  {1500, 3,    false,  true,  nullptr,        0.3f,  false, false, false,  false, true,  false, 4},
  {1700, 5,    true,   false, nullptr,        keep,  false, false, false,  false, true,  false, 5},
  {1900, keep, false,  true,  "Escort Timer", 0.47f, false, false, false,  true,  true,  false, 6},
  {2100, 6,    true,   false, nullptr,        keep,  false, false, false,  true,  true,  false, 7},
  {2300, keep, false,  true,  nullptr,        0.47f, false, false, false,  false, true,  false, 8},
  {2500, 8,    true,   false, nullptr,        keep,  false, false, false,  false, true,  true,  9},
}};
// clang-format on

void showOnly(const std::vector<Handle<GameObject>>& objects, std::size_t chosen) {
  // A chosen index past the end switches all the objects off; empty entries are skipped.
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (GameObject* object = objects[i].get()) object->setActive(i == chosen);
}

void copyPose(const GameObject& from, GameObject& to) {
  to.transform().setPositionAndRotation(from.transform().position(), from.transform().rotation());
}

}  // namespace

void LevelManager::onCreated() {
  // Has to come before loadPlayer(), which reads activeCharacter.
  if (testMode) {
    GameConstants::activeLevel = level;
    GameConstants::activeCharacter = character;
    GameConstants::activeMode = mode;
  }
  loadPlayer();
}

void LevelManager::onStart() {
  // The next mission and a restart load this scene again: a fresh copy is built ahead.
  engine().prepareScene("GamePlay");
  loadLevel();
}

void LevelManager::loadPlayer() {
  // Rider 0 with coat 0 is the fallback: characters 2 and 3 count only when their store flag is 1,
  // so choosing 3 while car3 is unset gives rider 0. The coat has its own numbering: rider 2 goes
  // with coat 5.
  std::size_t rider = 0;
  int coat = 0;
  const KeyValueStore& store = engine().store();
  if (GameConstants::activeCharacter == 2 && store.getInt(GameConstants::car2, 0) == 1) {
    rider = 1;
    coat = 1;
  } else if (GameConstants::activeCharacter == 3 && store.getInt(GameConstants::car3, 0) == 1) {
    rider = 2;
    coat = 5;
  }

  GamePlayManager* controller = need(gpm, *this, "gpm");
  if (controller) {
    // The controller works with one player, one canvas and one camera, while this class keeps the
    // lists; loadLevel() reads the choice back from the controller.
    controller->player = Handle<GameObject>(needEntry(HeroMain, rider, *this, "HeroMain"));
    controller->mainCanvas = Handle<GameObject>(needEntry(mainCanvas, rider, *this, "mainCanvas"));
    controller->mainCam = Handle<GameObject>(needEntry(mainCam, rider, *this, "mainCam"));
    if (GameObject* chosen = controller->player.get()) chosen->setActive(true);
  }
  // Only the chosen rider's heads-up canvas and camera run; the others' stay out of sight.
  showOnly(mainCanvas, rider);
  showOnly(mainCam, rider);

  if (auto* follow = needOn<SmoothFollowCamera>(snowfallCam, *this, "snowfallCam"))
    follow->target = controller ? controller->player : Handle<GameObject>();

  if (GameObject* mount = need(horse, *this, "horse")) {
    if (auto* changer = mount->getComponentInChildren<MaterialChanger>(true))
      changer->selectMaterial(0, coat);
    else
      logError("LevelManager: the horse \"{}\" has no material changer", mount->name());
  }
}

void LevelManager::loadLevel() {
  const int mission = GameConstants::activeLevel;
  // Other numbers set nothing up: no root is switched on and time is not frozen.
  if (mission < 1 || mission > kMissionCount) return;
  // Mission 7 reads row 6: 1500 coins, 3 enemies, a drain of 0.3 and horse start 4.
  const auto index = static_cast<std::size_t>(mission - 1);
  const MissionSetup& setup = kMissions[index];
  GamePlayManager* controller = need(gpm, *this, "gpm");

  // Only switches on; the roots of the other missions stay as the scene has them.
  if (GameObject* root = needEntry(levels, index, *this, "levels")) root->setActive(true);

  // Paid by GamePlayManager::LevelComplete(), and once more by testReward() for a doubled reward.
  coinsBaseValue = setup.coins;
  if (setup.killTarget) enemiesPerLevel = *setup.killTarget;
  if (controller) {
    if (setup.showCounter) {
      // Gives the counter a first text, such as "0 / 4" in mission 6; the controller's onUpdate()
      // writes it from then on.
      if (Text* counter = need(controller->enemyCounter, *controller, "enemyCounter"))
        counter->text = fmt::format("0 / {}", enemiesPerLevel);
    } else {
      setShown(controller->enemyCounterPanel, false, *controller, "enemyCounterPanel");
    }
    if (setup.chase) {
      // From here on GamePlayManager::onUpdate() drains the meter, which is shown in place of the
      // timer.
      controller->chaseTimer = true;
      setShown(controller->chaseSlider, true, *controller, "chaseSlider");
      setShown(controller->time, false, *controller, "time");
    }
    if (setup.chaseDrain) controller->chaseMultipler = *setup.chaseDrain;
    if (setup.hideArrows)
      for (std::size_t i = 0; i < controller->arrows.size(); ++i)
        if (GameObject* arrow = needEntry(controller->arrows, i, *controller, "arrows"))
          arrow->setActive(false);
    // This is the canvas chosen in loadPlayer(), not this class's list. Dismissing the objective
    // box shows it again when the rider is on foot.
    if (setup.hideMainCanvas) setShown(controller->mainCanvas, false, *controller, "mainCanvas");
    setShown(controller->dialogScript, true, *controller, "dialogScript");
  }
  if (setup.chaseCaption)
    if (Text* caption = need(chaseSliderText, *this, "chaseSliderText"))
      caption->text = setup.chaseCaption;
  if (setup.hideHorse) setShown(horse, false, *this, "horse");
  if (setup.hideTraffic) setShown(trafficObj, false, *this, "trafficObj");
  // Missions 9 and 10 ask for this, and neither freezes time at the start.
  if (setup.delayedObjective) invoke("ObjectiveEnabled", kObjectiveDelay);
  // Stays in force because GamePlayManager::onStart(), which sets the scale to 1, comes earlier
  // through its execution order.
  if (setup.freezeBriefing) engine().setTimeScale(0);

  GameObject* rider = controller ? need(controller->player, *controller, "player") : nullptr;
  if (GameObject* start = needEntry(startingPoints, index, *this, "startingPoints"); start && rider)
    copyPose(*start, *rider);
  // Horse starts are numbered without the two missions that have no horse, so the index is not
  // mission - 1: mission 5 uses 2 and mission 12 uses 9.
  if (setup.horseStart != kNoHorse) {
    GameObject* horseStart =
        needEntry(startingPointsHorse, static_cast<std::size_t>(setup.horseStart), *this,
                  "startingPointsHorse");
    GameObject* mount = need(horse, *this, "horse");
    if (horseStart && mount) copyPose(*horseStart, *mount);
  }
}

void LevelManager::ObjectiveEnabled() {
  for (std::size_t i = 0; i < 2; ++i)
    if (GameObject* objective = needEntry(ObjectionToHandle, i, *this, "ObjectionToHandle"))
      objective->setActive(true);
}

void LevelManager::describe(TypeBuilder<LevelManager>& t) {
  using L = LevelManager;
  t.field("level", &L::level);
  t.field("character", &L::character);
  t.field("mode", &L::mode);
  t.field("enemiesPerLevel", &L::enemiesPerLevel);
  t.field("coinsBaseValue", &L::coinsBaseValue);
  t.field("testMode", &L::testMode);
  t.field("gpm", &L::gpm);
  t.field("horse", &L::horse);
  t.field("snowfallCam", &L::snowfallCam);
  t.field("trafficObj", &L::trafficObj);
  t.field("chaseSliderText", &L::chaseSliderText);
  t.field("levels", &L::levels);
  t.field("startingPoints", &L::startingPoints);
  t.field("startingPointsHorse", &L::startingPointsHorse);
  t.field("HeroMain", &L::HeroMain);
  t.field("mainCanvas", &L::mainCanvas);
  t.field("mainCam", &L::mainCam);
  t.field("ObjectionToHandle", &L::ObjectionToHandle);
  t.field("shootBtnState", &L::shootBtnState);
  t.op("loadPlayer", &L::loadPlayer);
  t.op("loadLevel", &L::loadLevel);
  t.op("ObjectiveEnabled", &L::ObjectiveEnabled);
  t.schedules({"ObjectiveEnabled"});
  // Checks the scene's lists against the indexes used above, so that a list that is too short
  // shows up as a problem before a mission needs the entry.
  t.validate([](const L& self, std::vector<std::string>& problems) {
    constexpr std::size_t kRoots = kMissionCount;
    constexpr std::size_t kRiders = 3;  // one per mount
    // The list must hold the highest index used plus one: mission 12 uses 9, so 10 entries are
    // required. Working it out from kMissions keeps the check in step when a row changes.
    std::size_t horseStarts = 0;
    for (const auto& mission : kMissions)
      if (mission.horseStart != kNoHorse)
        horseStarts = std::max(horseStarts, static_cast<std::size_t>(mission.horseStart) + 1);
    requireEntries(self.levels, kRoots, "levels", problems);
    requireEntries(self.startingPoints, kRoots, "startingPoints", problems);
    requireEntries(self.startingPointsHorse, horseStarts, "startingPointsHorse", problems);
    requireEntries(self.HeroMain, kRiders, "HeroMain", problems);
    requireEntries(self.mainCanvas, kRiders, "mainCanvas", problems);
    requireEntries(self.mainCam, kRiders, "mainCam", problems);
    requireEntries(self.ObjectionToHandle, 2, "ObjectionToHandle", problems);
  });
}

namespace {
const AutoRegister<LevelManager> levelManagerType("LevelManager");
}  // namespace

}  // namespace sp
