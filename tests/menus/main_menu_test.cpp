/*
 * Assembles the main menu by hand and follows it through entry, the exit dialog, the store pages,
 * the timed move to mount selection and the cutscene. Menu and cutscene work through shared state:
 * the "cutScene" key, the canvas and camera that one hides and the other shows again, and the
 * music volume. Tests call build(), run a frame so that the menu starts, and then press its
 * methods directly. Keys that a looped case saved are deleted and saved again at its end, since
 * they would carry over into the next process.
 */
#include <gtest/gtest.h>

#include "menus/main_menu.h"
#include "menus/main_menu_cutscene.h"
#include "menus/menu_fixture.h"
#include "platform/engine/engine.h"
#include "state/game_constants.h"

namespace sp {
namespace {

// The main menu with its panels, a cutscene root (inactive until the menu starts it) and the
// background music.
class MainMenuTest : public test::MenuTest {
 protected:
  void build() {
    music = &sound("Music");
    music->gameObject().setTag("Music");
    // Half volume differs from both 0.15 during the cutscene and 1.0 after it, so each change of
    // volume can be told apart.
    music->volume = 0.5f;
    menu = &add<MainMenu>(make("Menu"));
    menu->btnSound = Handle<AudioSource>(&sound("Click"));
    menu->exitPanel = Handle<GameObject>(&make("ExitPanel", nullptr, false));
    menu->loading = Handle<GameObject>(&make("Loading", nullptr, false));
    menu->cash = Handle<Text>(&text("Cash"));
    cutsceneRoot = &make("Cutscene", nullptr, false);
    cutscene = &add<MainMenuCutscene>(*cutsceneRoot);
    menu->cutScene = Handle<GameObject>(cutsceneRoot);
    menu->canvas = Handle<GameObject>(&make("Canvas"));
    menu->cam = Handle<GameObject>(&make("Camera"));
    menu->privacyPanel = Handle<GameObject>(&make("PrivacyPanel"));
    menu->DailyRewardPanel = Handle<GameObject>(&make("DailyRewardPanel", nullptr, false));
    // These are the same objects the menu hides when it starts the cutscene; ending it brings them
    // back.
    cutscene->objToStart = {menu->canvas, menu->cam};
    cutscene->oneTimeStartObj = {Handle<GameObject>(&make("FirstVisit", nullptr, false))};
  }
  bool shown(const Handle<GameObject>& object) { return object.get()->activeSelf(); }
  // The second argument lets the search find inactive objects too, which "FirstVisit" is at first.
  // The name must exist, as the result is used directly.
  bool shown(const std::string& name) { return engine().findObject(name, true)->activeSelf(); }

  AudioSource* music = nullptr;
  MainMenu* menu = nullptr;
  GameObject* cutsceneRoot = nullptr;
  MainMenuCutscene* cutscene = nullptr;
};

TEST_F(MainMenuTest, FirstRunCreatesTheKeysAndReopensTheDailyRewardWindow) {
  struct Case {
    bool laterRun;
    int levels, coins;
  };
  // Without keys the menu creates one unlocked level and zero coins and opens the daily reward
  // panel. Stored values of 4 and 250 are left alone and the panel stays closed.
  for (const Case c : {Case{false, 1, 0}, Case{true, 4, 250}}) {
    SCOPED_TRACE(c.laterRun ? "later run" : "first run");
    newProcessKeepingSaves();
    if (c.laterRun) {
      engine().store().setInt("unlockedLevels", 4);
      engine().store().setInt("currency", 250);
    }
    build();
    engine().setTimeScale(0);
    engine().setAudioPaused(true);
    GameConstants::activeScene = 3;
    engine().runFrame();

    EXPECT_EQ(stored("unlockedLevels"), c.levels);
    EXPECT_EQ(stored("currency"), c.coins);
    EXPECT_EQ(shown(menu->DailyRewardPanel), !c.laterRun);
    EXPECT_EQ(menu->cash.get()->text, std::to_string(c.coins));
    EXPECT_EQ(engine().timeScale(), 1.0f);
    EXPECT_FALSE(engine().audioPaused());
    EXPECT_EQ(GameConstants::activeScene, 1);
    engine().store().deleteKey("unlockedLevels");
    engine().store().deleteKey("currency");
    engine().store().save();
  }
}

TEST_F(MainMenuTest, FirstRunKeysWaitForTheNextSave) {
  build();
  engine().runFrame();
  // The first frame sets both keys without saving them, so a process that ends before the next
  // save leaves the following one a first run again.
  newProcessKeepingSaves();
  EXPECT_FALSE(engine().store().hasKey("unlockedLevels"));
  EXPECT_FALSE(engine().store().hasKey("currency"));
}

TEST_F(MainMenuTest, CoinLabelGroupsDigits) {
  for (const auto& [balance, label] :
       {std::pair{0, "0"}, std::pair{1234567, "1,234,567"}, std::pair{999, "999"}}) {
    newProcessKeepingSaves();
    engine().store().setInt("currency", balance);
    build();
    engine().runFrame();
    EXPECT_EQ(menu->cash.get()->text, label);
  }
}

TEST_F(MainMenuTest, BackKeyOpensTheExitDialogOnlyWhileThePolicyPanelIsOff) {
  for (const bool policyPanelOn : {false, true}) {
    SCOPED_TRACE(policyPanelOn);
    newProcessKeepingSaves();
    build();
    engine().runFrame();
    // Set after the new process, because starting one resets the statics. With the flag true the
    // escape key opens the exit dialog; with it false the dialog stays shut.
    GameConstants::policyPanelOn = policyPanelOn;
    engine().input().tapKey("escape");
    engine().runFrame();
    engine().runFrame();
    EXPECT_EQ(shown(menu->exitPanel), policyPanelOn);
  }
}

TEST_F(MainMenuTest, ExitDialogButtons) {
  build();
  engine().runFrame();
  menu->toggleExitScreen(true);
  EXPECT_TRUE(shown(menu->exitPanel));
  menu->NoResumePlay();
  EXPECT_FALSE(shown(menu->exitPanel));
  menu->YesExit();
  EXPECT_TRUE(engine().hasQuit());
}

TEST_F(MainMenuTest, StorePagesOpenTheirAddresses) {
  build();
  engine().runFrame();
  menu->RateUs();
  menu->MoreApps();
  menu->Marketing();
  // Three buttons were pressed and three clicks sounded, but Marketing() opens no address, so only
  // two are recorded.
  ASSERT_EQ(engine().app().openedUrls().size(), 2u);
  EXPECT_EQ(engine().app().openedUrls()[0], GameConstants::rateUsLink);
  EXPECT_EQ(engine().app().openedUrls()[1], GameConstants::moreAppsLink);
  EXPECT_EQ(menu->btnSound.get()->playCount(), 3);
  EXPECT_FALSE(engine().store().hasKey("rateUs"));
}

TEST_F(MainMenuTest, PlayLeavesForMountSelectionAfterThreeSecondsWithoutAnInterstitial) {
  build();
  engine().runFrame();
  menu->toVehicleSelection();
  EXPECT_TRUE(shown(menu->loading));
  EXPECT_EQ(ads.mrecShown.size(), 1u);
  // 2.9 and then 3.1 seconds bracket the three-second delay. The banner goes away with the scene
  // change, not before it.
  runSeconds(2.9);
  EXPECT_NE(scene(), "VehicleSelection");
  EXPECT_TRUE(ads.mrecHidden.empty());
  runSeconds(0.2);
  EXPECT_EQ(scene(), "VehicleSelection");
  EXPECT_EQ(ads.mrecHidden.size(), 1u);
  EXPECT_TRUE(ads.interstitials.empty());
}

TEST_F(MainMenuTest, CutsceneDecision) {
  for (const bool seen : {false, true}) {
    SCOPED_TRACE(seen ? "seen before" : "first time");
    newProcessKeepingSaves();
    if (seen) {
      engine().store().setInt("cutScene", 1);
      engine().store().save();
    }
    build();
    engine().runFrame();
    menu->cutsceneStart();

    // The first time, the menu gives way to the cutscene and the music drops from 0.5 to 0.15.
    // Once seen, nothing on screen or in the volume changes.
    EXPECT_EQ(shown(menu->cutScene), !seen);
    EXPECT_EQ(shown(menu->canvas), seen);
    EXPECT_EQ(shown(menu->cam), seen);
    EXPECT_EQ(shown(menu->privacyPanel), seen);
    EXPECT_FLOAT_EQ(music->volume, seen ? 0.5f : 0.15f);
    // A new process reads saved writes only, so finding the key there proves the save. It also
    // ends the old scene, so the checks on the menu's objects must come first.
    newProcessKeepingSaves();
    EXPECT_EQ(stored("cutScene"), 1);  // saved at once
    engine().store().deleteKey("cutScene");
    engine().store().save();
  }
}

TEST_F(MainMenuTest, StartedCutsceneEndsAfter33SecondsOrWhenSkipped) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "played out");
    newProcessKeepingSaves();
    build();
    engine().runFrame();
    menu->cutsceneStart();
    // Played out, 32.9 + 0.2 = 33.1 seconds pass the end at 33. Skipped, the same ending comes at
    // 5 seconds.
    runSeconds(skip ? 5.0 : 32.9);
    EXPECT_TRUE(shown(menu->cutScene));
    EXPECT_FLOAT_EQ(music->volume, 0.15f);
    if (skip)
      cutscene->skipVideo();
    else
      runSeconds(0.2);

    EXPECT_FALSE(shown(menu->cutScene));
    EXPECT_TRUE(shown(menu->canvas));
    EXPECT_TRUE(shown(menu->cam));
    // The ending sets full volume; it does not go back to the 0.5 from before the cutscene.
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    // The menu stored the key when it started the cutscene: the one-time objects stay hidden.
    EXPECT_FALSE(shown("FirstVisit"));
    engine().store().deleteKey("cutScene");
    engine().store().save();
  }
}

TEST_F(MainMenuTest, StopAfterSkipOnlyResetsTheMusicAndReshowsTheMenu) {
  build();
  engine().runFrame();
  menu->cutsceneStart();
  runSeconds(1);
  cutscene->skipVideo();
  // Skipping does not cancel the ending planned for 33 seconds. Canvas and volume are disturbed
  // here so that its late run, within the 34 seconds played, leaves a visible trace.
  menu->canvas.get()->setActive(false);
  music->volume = 0.4f;
  runSeconds(33);
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
  EXPECT_TRUE(shown(menu->canvas));
  EXPECT_FALSE(shown(menu->cutScene));
}

TEST_F(MainMenuTest, CutsceneRunningBeforeTheKeyIsStoredShowsTheOneTimeObjects) {
  build();
  // Switching the root on directly bypasses the menu, which would have stored the key first. The
  // cutscene therefore finds no key, shows the one-time objects when it stops, and stores and
  // saves the key itself.
  cutsceneRoot->setActive(true);
  engine().runFrame();
  cutscene->stopCutscene();
  EXPECT_TRUE(shown("FirstVisit"));
  EXPECT_FALSE(shown(menu->cutScene));
  newProcessKeepingSaves();
  EXPECT_EQ(stored("cutScene"), 1);
}

}  // namespace
}  // namespace sp
