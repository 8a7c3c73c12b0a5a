/*
 * Lets the player pick one of two cars and shows the picked one in other scenes through a second
 * component. VehicleSelection copies GameConstants::activeCharacter into currentCar on start,
 * changes only that copy while the player browses, and writes it back on the way to the level
 * grid. SelectVehicle reads the same shared number on its own start.
 */
#include "menus/vehicle_selection.h"

#include "menus/menu_common.h"
#include "mission/scene_refs.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"
#include "state/game_constants.h"

namespace sp {

void VehicleSelection::onStart() {
  // The mode menu follows the choice of mount at once: built ahead while the player chooses (the
  // way straight to the level grid waits long enough to build that one).
  engine().prepareScene("ModeSelection");
  currentCar = GameConstants::activeCharacter;
}

// The display is derived from currentCar on each frame, which is why nextCar and prevCar merely
// change the number. With a number other than 1 or 2 the objects and the name stay as they are.
void VehicleSelection::onUpdate() {
  if (currentCar != 1 && currentCar != 2) return;
  GameObject* large = largeCar.get();
  GameObject* small = smallCar.get();
  Text* name = carName.get();
  if (!large || !small || !name) {
    // Reported through problems_ because this runs every frame.
    problems_.error(*this, "largeCar, smallCar or carName", "is not set in the scene");
    return;
  }
  const bool second = currentCar == 2;
  large->setActive(!second);
  small->setActive(second);
  name->text = second ? "HunchBack Coupe" : "Luxury Saloon";
}

void VehicleSelection::nextCar() {
  // Wraps round: 1 goes to 2 and 2 goes to 1. A value below 1 also lands on 1.
  currentCar = currentCar >= 2 || currentCar < 1 ? 1 : currentCar + 1;
}

void VehicleSelection::prevCar() {
  // Stops at the first car instead of wrapping: 2 goes to 1, and 1 stays 1.
  currentCar = currentCar > 1 ? currentCar - 1 : 1;
}

void VehicleSelection::toLevelSelection() {
  // The choice is committed here; toMainMenu leaves without writing it, so browsing alone changes
  // nothing.
  GameConstants::activeCharacter = currentCar;
  playButtonSound(btnSound, *this, "btnSound");
  engine().loadScene("LevelSelection");
}

void VehicleSelection::toMainMenu() {
  playButtonSound(btnSound, *this, "btnSound");
  engine().loadScene("MainMenu");
}

void VehicleSelection::describe(TypeBuilder<VehicleSelection>& t) {
  using V = VehicleSelection;
  t.field("btnSound", &V::btnSound);
  t.field("smallCar", &V::smallCar);
  t.field("largeCar", &V::largeCar);
  t.field("carName", &V::carName);
  t.field("currentCar", &V::currentCar);
  t.op("nextCar", &V::nextCar);
  t.op("prevCar", &V::prevCar);
  t.op("toLevelSelection", &V::toLevelSelection);
  t.op("toMainMenu", &V::toMainMenu);
}

void SelectVehicle::onStart() {
  const bool large = GameConstants::activeCharacter == 1;
  setShown(largeCar, large, *this, "largeCar");
  setShown(smallCar, !large, *this, "smallCar");
}

void SelectVehicle::describe(TypeBuilder<SelectVehicle>& t) {
  t.field("largeCar", &SelectVehicle::largeCar);
  t.field("smallCar", &SelectVehicle::smallCar);
}

namespace {
const AutoRegister<VehicleSelection> vehicleSelectionType("VehicleSelection");
const AutoRegister<SelectVehicle> selectVehicleType("SelectVehicle");
}  // namespace

}  // namespace sp
