/*
 * Fills and shows the objective box, then gives the game back to the player when it is dismissed.
 * The text is either the fixed objective of the active mission, written on the first frame, or the
 * text given to show(), which wins. Dismissal asks GamePlayManager to pick the control set and
 * ends by letting time run again, unless the mission is already over.
 */
#include "mission/dialog_script.h"

#include <array>

#include "mission/game_play_manager.h"
#include "mission/scene_refs.h"
#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"
#include "state/game_constants.h"

namespace sp {
namespace {

constexpr std::array<const char*, 12> kObjectives = {
    "Go to Jewellery shop !!",
    "Excute 2 Gangsters!!",
    "Chase Gangsters Car!!",
    "3 Gangsters entered Fuel Station !!",
    "Escort Police car to Safe Distance !!",
    "Police car attacked , Execute 6 Gangsters !!",
    "Chase over speeing Racing Car and Challan it !!",
    "Bus is attacked , Execute 6 Gangsters  !!",
    "Escort Police Bus to Safe Distance !!",
    "Police Bus attacked , Execute 6 Gangsters  !!",
    "Stop Thieves Running on Bike !!",
    "Excute 8 Gangster at HideOut!!",
};

}  // namespace

const char* DialogScript::objectiveOf(int mission) {
  // Missions count from 1 and the array from 0, so mission 12 reads entry 11, while 0 and 13 give
  // an empty string instead of reading outside the array.
  if (mission < 1 || mission > static_cast<int>(kObjectives.size())) return "";
  return kObjectives[static_cast<std::size_t>(mission - 1)];
}

void DialogScript::onStart() {
  // A waypoint that opened the box before its first frame has already written its own text.
  if (textWritten_) return;
  const char* objective = objectiveOf(GameConstants::activeLevel);
  // With no objective for this mission the label keeps the text it already has.
  if (*objective == '\0') return;
  if (Text* label = need(dialogText, *this, "dialogText")) label->text = objective;
}

void DialogScript::show(const std::string& text) {
  gameObject().setActive(true);
  // Set even when the label is missing; from then on onStart() leaves the text alone.
  textWritten_ = true;
  if (Text* label = need(dialogText, *this, "dialogText")) label->text = text;
}

void DialogScript::hideObjBox() {
  gameObject().setActive(false);
  GamePlayManager* controller = need(gpm, *this, "gpm");
  // Behind an end screen the game stays frozen and the controls stay away.
  if (controller && controller->missionOver()) return;
  if (controller) {
    controller->pickRiderControls(true);
    controller->resetJoystick();
  }
  engine().setTimeScale(1);
}

void DialogScript::describe(TypeBuilder<DialogScript>& t) {
  t.field("dialogText", &DialogScript::dialogText);
  t.field("gpm", &DialogScript::gpm);
  t.op("hideObjBox", &DialogScript::hideObjBox);
}

namespace {
const AutoRegister<DialogScript> dialogScriptType("DialogScript");
}  // namespace

}  // namespace sp
