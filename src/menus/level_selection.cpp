/*
 * Turns a tap on a mission into a delayed load of the gameplay scene. A choice passes the range,
 * already-loading and unlock checks in that order; then the overlay goes up and two delayed calls
 * follow, one for the interstitial and one that starts the background load. loadScreenShown_
 * blocks further choices from that moment and is cleared only if the load fails.
 */
#include "menus/level_selection.h"

#include <fmt/format.h>

#include "menus/menu_common.h"
#include "mission/level_manager.h"
#include "mission/scene_refs.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"
#include "services/zell_ad_handler.h"
#include "state/game_constants.h"

namespace sp {
namespace {

// A store without the key counts as one unlocked level, so mission 1 is open on a fresh start.
int unlockedLevels(const KeyValueStore& store) {
  return store.getInt(GameConstants::unlockedLevels, 1);
}

}  // namespace

void LevelSelection::onStart() {
  // A mission follows the level grid: its scene is built ahead while the player chooses.
  engine().prepareScene("GamePlay");
  engine().setAudioPaused(false);
  const int unlocked = unlockedLevels(engine().store());
  for (std::size_t i = 0; i < locks.size(); ++i) {
    // Lock i belongs to mission i + 1: with 3 unlocked, locks 0, 1 and 2 are hidden and the rest
    // stay. The signed cast matters, as an unsigned comparison would turn a negative stored count
    // into a huge one and open everything.
    if (static_cast<long long>(i) >= unlocked) break;
    if (GameObject* lock = needEntry(locks, i, *this, "locks")) lock->setActive(false);
  }
  engine().setTimeScale(1);
  GameConstants::activeScene = 2;
}

void LevelSelection::selectLevel(int num) {
  playButtonSound(btnSound, *this, "btnSound");
  // True means the mission may start, and LoadScreen has already run by then. The level is still
  // recorded in time, because the load itself waits for the delayed game call.
  if (checkIfLocked(num)) GameConstants::activeLevel = num;
}

bool LevelSelection::checkIfLocked(int num) {
  if (num < 1 || num > LevelManager::kMissionCount) {
    logError("LevelSelection: there is no mission {}", num);
    return false;
  }
  if (loadScreenShown_) {
    // The overlay is up: the first choice stands.
    logInfo("LevelSelection: a mission is already loading; mission {} ignored", num);
    return false;
  }
  if (unlockedLevels(engine().store()) < num) {
    showLockedMessage(num);
    return false;
  }
  LoadScreen();
  return true;
}

void LevelSelection::showLockedMessage(int num) {
  Text* message = lockedMessage.get();
  if (!message) return;
  message->text =
      num > 1 ? fmt::format("Complete mission {} first", num - 1) : "Mission 1 is locked";
  message->gameObject().setActive(true);
  invoke("hideLockedMessage", kLockedMessageTime);
}

void LevelSelection::hideLockedMessage() {
  if (Text* message = lockedMessage.get()) message->gameObject().setActive(false);
}

void LevelSelection::LoadScreen() {
  loadScreenShown_ = true;
  setShown(loading, true, *this, "loading");
  ZellAdHandler::showMREC();
  invoke("ad", kAdDelay);
  invoke("game", kLoadDelay);
}

void LevelSelection::ad() {
  ZellAdHandler::showPauseInterstitial();
}

void LevelSelection::game() {
  // A finished operation does not block a new one, so after a failed load the player can choose
  // again.
  if (async && !async->isDone) {
    logInfo("LevelSelection: \"GamePlay\" is already loading");
  } else {
    startRoutine(loadGamePlay());
  }
  ZellAdHandler::hideMREC();
}

Routine LevelSelection::loadGamePlay() {
  async = engine().loadSceneInBackground("GamePlay");
  // Allowed before the loop, so activation need not wait for this routine to notice that the scene
  // is ready.
  async->allowSceneActivation = true;
  while (!async->isDone) {
    // Looked up anew each frame, because the slider may have gone while the routine was suspended.
    Slider* slider = loadslider.get();
    if (slider) slider->setValue(async->progress);
    if (async->progress == LoadOperation::kReadyToActivate) {
      if (slider) slider->setValue(1);
      async->allowSceneActivation = true;
    }
    co_await NextFrame{};
  }
  if (async->failed) {
    // Give the grid back rather than leave the player behind an overlay that never ends.
    logError("LevelSelection: \"GamePlay\" could not be loaded");
    setShown(loading, false, *this, "loading");
    loadScreenShown_ = false;
  }
}

// Goes straight to the scene without the grid's checks or delays; activeLevel keeps whatever value
// it had.
void LevelSelection::toGamePlay() {
  playButtonSound(btnSound, *this, "btnSound");
  setShown(loading, true, *this, "loading");
  engine().loadScene("GamePlay");
}

void LevelSelection::toVehicleSelection() {
  playButtonSound(btnSound, *this, "btnSound");
  engine().loadScene("VehicleSelection");
}

void LevelSelection::toMainMenu() {
  playButtonSound(btnSound, *this, "btnSound");
  engine().loadScene("MainMenu");
}

void LevelSelection::describe(TypeBuilder<LevelSelection>& t) {
  using L = LevelSelection;
  // These names match the strings given to invoke, so renaming one of the methods means changing
  // both places.
  t.schedules({"ad", "game", "hideLockedMessage"});
  t.validate([](const L& l, std::vector<std::string>& problems) {
    requireEntries(l.locks, LevelManager::kMissionCount, "locks", problems);
  });
  t.field("btnSound", &L::btnSound);
  t.field("loading", &L::loading);
  t.field("locks", &L::locks);
  t.field("loadslider", &L::loadslider);
  t.field("lockedMessage", &L::lockedMessage);
  t.op("selectLevel", &L::selectLevel);
  t.op("checkIfLocked", &L::checkIfLocked);
  t.op("LoadScreen", &L::LoadScreen);
  t.op("ad", &L::ad);
  t.op("game", &L::game);
  t.op("toGamePlay", &L::toGamePlay);
  t.op("toVehicleSelection", &L::toVehicleSelection);
  t.op("toMainMenu", &L::toMainMenu);
  t.op("hideLockedMessage", &L::hideLockedMessage);
}

namespace {
const AutoRegister<LevelSelection> levelSelectionType("LevelSelection");
}  // namespace

}  // namespace sp
