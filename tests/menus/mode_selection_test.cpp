/*
 * Checks the mode selection screen: when endless mode opens, which onward button each mode brings
 * up, and what is stored in GameConstants before the next scene loads. open() builds the screen
 * from bare objects and runs one frame, so whatever it should find on opening has to be set first.
 * Leaving is tested in two steps, since the scene name is read after a further frame.
 */
#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "menus/mode_selection.h"
#include "platform/engine/engine.h"
#include "state/game_constants.h"

namespace sp {
namespace {

class ModeSelectionTest : public test::MenuTest {
 protected:
  // Everything starts in the locked look: endless button not interactable, lock showing, onward
  // buttons and overlay hidden. A test that finds one of them changed has therefore seen the
  // screen change it. The closing frame lets the component start up.
  void open() {
    screen = &add<ModeSelection>(make("Screen"));
    screen->btnSound = Handle<AudioSource>(&sound("Click"));
    screen->loading = Handle<GameObject>(&make("Loading", nullptr, false));
    Button& endless = button("EndlessButton");
    endless.interactable = false;
    screen->endlesMode = Handle<GameObject>(&endless.gameObject());
    screen->lockOnEndless = Handle<GameObject>(&make("EndlessLock"));
    screen->gameplayBtn = Handle<GameObject>(&make("PlayButton", nullptr, false));
    screen->levelSelectionBtn = Handle<GameObject>(&make("ContinueButton", nullptr, false));
    engine().runFrame();
  }
  bool shown(const Handle<GameObject>& object) { return object.get()->activeSelf(); }
  // True only when both halves agree: the button takes clicks and the lock is hidden.
  bool endlessOpen() {
    return screen->endlesMode.get()->getComponent<Button>()->interactable &&
           !shown(screen->lockOnEndless);
  }

  ModeSelection* screen = nullptr;
};

TEST_F(ModeSelectionTest, EndlessOpensFromFiveUnlockedMissions) {
  struct Case {
    int unlocked;  // 0: never written
    bool open;
  };
  for (const Case c :
       {Case{0, false}, Case{1, false}, Case{4, false}, Case{5, true}, Case{13, true}}) {
    SCOPED_TRACE(c.unlocked);
    newProcessKeepingSaves();
    // For 0 the key is left unwritten, which covers a player with no save rather than a stored
    // zero.
    if (c.unlocked) engine().store().setInt("unlockedLevels", c.unlocked);
    // Paused beforehand so that the last expectation proves that opening the screen resumes the
    // sound.
    engine().setAudioPaused(true);
    open();
    EXPECT_EQ(endlessOpen(), c.open);
    EXPECT_FALSE(engine().audioPaused());
  }
}

TEST_F(ModeSelectionTest, ModeButtonsSwitchTheOnwardButton) {
  GameConstants::activeMode = 2;
  open();
  EXPECT_EQ(screen->mode(), 2);
  screen->levelsMode();
  EXPECT_EQ(GameConstants::activeMode, 1);
  EXPECT_TRUE(shown(screen->levelSelectionBtn));
  EXPECT_FALSE(shown(screen->gameplayBtn));
  screen->EndlessMode();
  EXPECT_EQ(GameConstants::activeMode, 2);
  EXPECT_FALSE(shown(screen->levelSelectionBtn));
  EXPECT_TRUE(shown(screen->gameplayBtn));
  screen->deselect();
  EXPECT_FALSE(shown(screen->levelSelectionBtn));
  EXPECT_FALSE(shown(screen->gameplayBtn));
}

TEST_F(ModeSelectionTest, OnwardButtonsCopyTheScreensModeBeforeLoading) {
  open();
  screen->levelsMode();
  // Overwrites the static after the screen has taken mode 1. The 1 expected below can then come
  // only from the screen's own mode, written back by toLevelSelection().
  GameConstants::activeMode = 7;
  screen->toLevelSelection();
  EXPECT_EQ(GameConstants::activeMode, 1);
  engine().runFrame();
  EXPECT_EQ(scene(), "LevelSelection");
}

TEST_F(ModeSelectionTest, EndlessStartsTheCurrentMission) {
  for (const int level : {1, 6}) {  // a fresh process, then after a mission was chosen
    SCOPED_TRACE(level);
    newProcessKeepingSaves();
    GameConstants::activeLevel = level;
    // Five is the lowest count in the table above that opens endless mode.
    engine().store().setInt("unlockedLevels", 5);
    open();
    screen->EndlessMode();
    screen->toGamePlay();
    EXPECT_TRUE(shown(screen->loading));
    engine().runFrame();
    EXPECT_EQ(scene(), "GamePlay");
    EXPECT_EQ(GameConstants::activeMode, 2);
    EXPECT_EQ(GameConstants::activeLevel, level);
  }
}

TEST_F(ModeSelectionTest, BackShowsTheLoadingOverlayAndLeavesAtOnce) {
  open();
  screen->toVehicleSelection();
  // Read before the next frame: the overlay must be up when the call returns, while the scene
  // changes in the frame after it.
  EXPECT_TRUE(shown(screen->loading));
  EXPECT_EQ(screen->btnSound.get()->playCount(), 1);
  engine().runFrame();
  EXPECT_EQ(scene(), "VehicleSelection");
}

}  // namespace
}  // namespace sp
