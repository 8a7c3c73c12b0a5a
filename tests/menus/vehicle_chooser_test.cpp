/*
 * Covers two components that show a car for the chosen mount: the chooser, which can step through
 * the cars and store the result, and a plain display. Both take their start from
 * GameConstants::activeCharacter, so it is written before the frame that starts them. The chooser
 * keeps its choice in currentCar, and leaving for the level selection copies it back to the
 * static.
 */
#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "menus/vehicle_selection.h"
#include "platform/engine/engine.h"
#include "state/game_constants.h"

namespace sp {
namespace {

class VehicleChooserTest : public test::MenuTest {
 protected:
  void open(int activeCharacter) {
    GameConstants::activeCharacter = activeCharacter;
    chooser = &add<VehicleSelection>(make("Chooser"));
    chooser->btnSound = Handle<AudioSource>(&sound("Click"));
    chooser->largeCar = Handle<GameObject>(&make("LargeCar"));
    chooser->smallCar = Handle<GameObject>(&make("SmallCar"));
    chooser->carName = Handle<Text>(&text("CarName"));
    // A recognisable text, so a mount for which the chooser sets no name can be told from one that
    // gets an empty name.
    chooser->carName.get()->text = "as authored";
    engine().runFrame();
  }
  std::string name() { return chooser->carName.get()->text; }
  bool largeShown() { return chooser->largeCar.get()->activeSelf(); }
  bool smallShown() { return chooser->smallCar.get()->activeSelf(); }

  VehicleSelection* chooser = nullptr;
};

TEST_F(VehicleChooserTest, ShowsTheCarOfTheChosenMount) {
  struct Case {
    int activeCharacter;
    bool large, small;
    const char* name;
  };
  // Mount 3 has no car here: both objects stay as they were made, active, and the caption is
  // untouched.
  for (const Case c :
       {Case{1, true, false, "Luxury Saloon"}, Case{2, false, true, "HunchBack Coupe"},
        Case{3, true, true, "as authored"}}) {
    SCOPED_TRACE(c.activeCharacter);
    newProcessKeepingSaves();
    open(c.activeCharacter);
    EXPECT_EQ(chooser->currentCar, c.activeCharacter);
    EXPECT_EQ(largeShown(), c.large);
    EXPECT_EQ(smallShown(), c.small);
    EXPECT_EQ(name(), c.name);
  }
}

TEST_F(VehicleChooserTest, NextWrapsAndPreviousStopsAtTheFirst) {
  struct Case {
    int from;
    bool next;
    int to;
  };
  // Next goes 1, 2 and back to 1, and previous stops at 1. Starting from 3, which has no car, next
  // leads to 1 and previous to 2, so both return to the valid range.
  for (const Case c : {Case{1, true, 2}, Case{2, true, 1}, Case{3, true, 1}, Case{2, false, 1},
                       Case{1, false, 1}, Case{3, false, 2}}) {
    SCOPED_TRACE(testing::Message() << c.from << (c.next ? " next" : " previous"));
    newProcessKeepingSaves();
    open(c.from);
    c.next ? chooser->nextCar() : chooser->prevCar();
    EXPECT_EQ(chooser->currentCar, c.to);
    // Stepping makes no click sound, though one is wired.
    EXPECT_EQ(chooser->btnSound.get()->playCount(), 0);
  }
}

TEST_F(VehicleChooserTest, LeavingStoresTheCar) {
  open(1);
  chooser->nextCar();
  chooser->toLevelSelection();
  EXPECT_EQ(GameConstants::activeCharacter, 2);
  engine().runFrame();
  EXPECT_EQ(scene(), "LevelSelection");
  // The chooser belonged to the scene just left, so the pointer is dropped before open() builds a
  // second one.
  chooser = nullptr;
  open(1);
  chooser->toMainMenu();
  engine().runFrame();
  EXPECT_EQ(scene(), "MainMenu");
}

// Unlike the chooser, this display treats mount 3 like mount 2 and shows the small car.
TEST_F(VehicleChooserTest, SelectVehicleShowsTheLargeCarForTheFirstMountOnly) {
  for (const int mount : {1, 2, 3}) {
    SCOPED_TRACE(mount);
    newProcessKeepingSaves();
    GameConstants::activeCharacter = mount;
    auto& display = add<SelectVehicle>(make("Display"));
    display.largeCar = Handle<GameObject>(&make("LargeCar"));
    // Starts hidden beside a visible large car, so mounts 2 and 3 must switch both objects and
    // mount 1 neither.
    display.smallCar = Handle<GameObject>(&make("SmallCar", nullptr, false));
    engine().runFrame();
    EXPECT_EQ(display.largeCar.get()->activeSelf(), mount == 1);
    EXPECT_EQ(display.smallCar.get()->activeSelf(), mount != 1);
  }
}

}  // namespace
}  // namespace sp
