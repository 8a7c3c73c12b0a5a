/*
 * Turns the player's choice of mode into the next scene. Choosing a mode shows one of two buttons,
 * and the scene-changing methods then load the level grid or the gameplay scene. currentMode holds
 * the choice on this screen, while GameConstants::activeMode carries it between scenes and is read
 * back in onStart, so the choice survives a return here.
 */
#include "menus/mode_selection.h"

#include "menus/menu_common.h"
#include "mission/scene_refs.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"
#include "state/game_constants.h"

namespace sp {

void ModeSelection::onStart() {
  // The level grid follows the choice of mode: built ahead while the player chooses.
  engine().prepareScene("LevelSelection");
  currentMode = GameConstants::activeMode;
  engine().setAudioPaused(false);
  // A missing count reads as 0. This code only ever unlocks: with 4 or fewer missions nothing is
  // touched, so the scene itself must start with the button disabled and the lock visible.
  if (engine().store().getInt(GameConstants::unlockedLevels, 0) > kEndlessAfter) {
    if (auto* button = needOn<Button>(endlesMode, *this, "endlesMode")) button->interactable = true;
    setShown(lockOnEndless, false, *this, "lockOnEndless");
  }
}

// The two buttons exclude each other: mode 2 shows gameplayBtn and hides levelSelectionBtn, and
// mode 1 does the reverse.
void ModeSelection::chooseMode(int mode) {
  GameConstants::activeMode = mode;
  currentMode = mode;
  const bool endless = mode == kEndlessMode;
  setShown(gameplayBtn, endless, *this, "gameplayBtn");
  setShown(levelSelectionBtn, !endless, *this, "levelSelectionBtn");
}

void ModeSelection::levelsMode() {
  chooseMode(kLevelsMode);
}

void ModeSelection::EndlessMode() {
  chooseMode(kEndlessMode);
}

// Hides both buttons but keeps currentMode, so the last choice still stands.
void ModeSelection::deselect() {
  setShown(gameplayBtn, false, *this, "gameplayBtn");
  setShown(levelSelectionBtn, false, *this, "levelSelectionBtn");
}

void ModeSelection::dialogBox() {
  playButtonSound(btnSound, *this, "btnSound");
}

void ModeSelection::toLevelSelection() {
  // Written again although chooseMode already did so, so that the next scene gets this screen's
  // choice even if activeMode has changed since.
  GameConstants::activeMode = currentMode;
  playButtonSound(btnSound, *this, "btnSound");
  engine().loadScene("LevelSelection");
}

void ModeSelection::toGamePlay() {
  GameConstants::activeMode = currentMode;
  playButtonSound(btnSound, *this, "btnSound");
  setShown(loading, true, *this, "loading");
  // This scene was not prepared in onStart, unlike LevelSelection, and the loading panel goes up
  // before the load is requested.
  engine().loadScene("GamePlay");
}

void ModeSelection::toVehicleSelection() {
  playButtonSound(btnSound, *this, "btnSound");
  setShown(loading, true, *this, "loading");
  engine().loadScene("VehicleSelection");
}

void ModeSelection::describe(TypeBuilder<ModeSelection>& t) {
  using M = ModeSelection;
  t.field("btnSound", &M::btnSound);
  t.field("loading", &M::loading);
  t.field("pressed", &M::pressed);
  t.field("realsed", &M::realsed);
  t.field("levelModePress", &M::levelModePress);
  t.field("endlesMode", &M::endlesMode);
  t.field("gameplayBtn", &M::gameplayBtn);
  t.field("levelSelectionBtn", &M::levelSelectionBtn);
  t.field("lockOnEndless", &M::lockOnEndless);
  t.op("levelsMode", &M::levelsMode);
  t.op("EndlessMode", &M::EndlessMode);
  t.op("deselect", &M::deselect);
  t.op("dialogBox", &M::dialogBox);
  t.op("toLevelSelection", &M::toLevelSelection);
  t.op("toGamePlay", &M::toGamePlay);
  t.op("toVehicleSelection", &M::toVehicleSelection);
}

namespace {
const AutoRegister<ModeSelection> modeSelectionType("ModeSelection");
}  // namespace

}  // namespace sp
