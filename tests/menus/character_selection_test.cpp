/*
 * Drives the mount selection screen through its button handlers: browsing, unlocking with coins,
 * earning coins from a video and leaving for other scenes. open() builds and wires the screen by
 * hand and runs its first frame, so it comes before any handler call. Results are read from the
 * screen's objects, from the GameConstants statics and from the engine's store.
 * newProcessKeepingSaves() plays a restart, after which tests read stored values or call open()
 * again.
 */
#include <gtest/gtest.h>

#include "menus/character_selection.h"
#include "menus/menu_fixture.h"
#include "platform/engine/engine.h"
#include "platform/packages/free_look_camera_rig.h"
#include "state/game_constants.h"

namespace sp {
namespace {

// The mount selection screen with three mounts, the display camera, its buttons and dialogs.
class CharacterSelectionTest : public test::MenuTest {
 protected:
  // Coins go into the store before the screen exists, so its first frame already sees them.
  // Passing 0 leaves the key untouched, which lets a test reopen the screen after a restart with
  // whatever was saved.
  void open(int coins = 0) {
    if (coins) engine().store().setInt("currency", coins);
    GameObject& carsRoot = make("Cars");
    screen = &add<CharacterSelection>(make("Screen"));
    screen->btnSound = Handle<AudioSource>(&sound("Click"));
    screen->cars = Handle<GameObject>(&carsRoot);
    for (const char* name : {"Horse1", "Horse2", "Horse3"})
      screen->characters.emplace_back(&make(name, &carsRoot));
    screen->lockImg = Handle<GameObject>(&make("Lock"));
    screen->dialogTxt = Handle<Text>(&text("DialogText"));
    screen->selectBtn = Handle<GameObject>(&make("SelectButton"));
    screen->unlockBtn = Handle<GameObject>(&make("UnlockButton"));
    // The dialogs and panels start inactive, so finding one shown means the screen opened it.
    screen->storeDialog = Handle<GameObject>(&make("StoreDialog", nullptr, false));
    GameObject& camera = make("FollowCamera");
    rig = &add<FreeLookCameraRig>(camera);
    screen->followCamera = Handle<GameObject>(&camera);
    screen->priceLabelText = Handle<Text>(&text("Price"));
    screen->currencyCount = Handle<Text>(&text("Coins"));
    screen->CongratulationsPanel = Handle<GameObject>(&make("Congrats", nullptr, false));
    screen->loading = Handle<GameObject>(&make("Loading", nullptr, false));
    // The opening frame selects mount 1 and points the camera; tests count on both.
    engine().runFrame();
  }
  bool shown(const Handle<GameObject>& object) { return object.get()->activeSelf(); }
  std::string price() { return screen->priceLabelText.get()->text; }
  // Not the opposite of showsAvailable(): each asks for its full set of lock and buttons, so a
  // half-updated screen satisfies neither.
  bool showsLocked() {
    return shown(screen->lockImg) && shown(screen->unlockBtn) && !shown(screen->selectBtn);
  }
  bool showsAvailable() {
    return !shown(screen->lockImg) && !shown(screen->unlockBtn) && shown(screen->selectBtn) &&
           price() == "Unlocked";
  }
  // Browses forward to mount n (the screen opens on mount 1).
  void browseTo(int n) {
    while (screen->currentCharacter != n) screen->nextCar();
  }

  CharacterSelection* screen = nullptr;
  FreeLookCameraRig* rig = nullptr;
};

TEST_F(CharacterSelectionTest, OpensOnTheFirstMountWhateverWasChosenBefore) {
  // Both statics start at values the screen must overwrite, so leftovers from an earlier visit
  // cannot pass for a correct opening.
  GameConstants::activeCharacter = 3;
  GameConstants::activeScene = 1;
  open();
  EXPECT_EQ(screen->currentCharacter, 1);
  EXPECT_EQ(GameConstants::activeCharacter, 1);
  EXPECT_EQ(GameConstants::activeScene, 3);
  EXPECT_TRUE(showsAvailable());
  EXPECT_EQ(rig->target.get(), screen->characters[0].get());
  EXPECT_EQ(screen->btnSound.get()->playCount(), 1);
}

TEST_F(CharacterSelectionTest, FreshInstallShowsLocksAndPrices) {
  open();
  struct Case {
    int mount;
    bool locked;
    const char* price;
  };
  // Mount 1 comes last because browseTo() only steps forward, so reaching it from 3 also takes the
  // wrap and shows that the lock display clears again.
  for (const Case c :
       {Case{2, true, "3,000"}, Case{3, true, "8,000"}, Case{1, false, "Unlocked"}}) {
    SCOPED_TRACE(c.mount);
    browseTo(c.mount);
    EXPECT_EQ(GameConstants::activeCharacter, c.mount);
    // Mounts are numbered from 1, the characters list from 0.
    EXPECT_EQ(rig->target.get(), screen->characters[c.mount - 1].get());
    EXPECT_EQ(showsLocked(), c.locked);
    EXPECT_EQ(price(), c.price);
  }
}

TEST_F(CharacterSelectionTest, BrowsingWrapsBothWays) {
  open();
  screen->prevCar();
  EXPECT_EQ(screen->currentCharacter, 3);
  EXPECT_EQ(GameConstants::activeCharacter, 3);
  screen->nextCar();
  EXPECT_EQ(screen->currentCharacter, 1);
  // Two steps back from 1 go through the wrap: 1 to 3, then 3 to 2.
  screen->prevCar();
  screen->prevCar();
  EXPECT_EQ(screen->currentCharacter, 2);
}

TEST_F(CharacterSelectionTest, UnlockNeedsAtLeastThePrice) {
  struct Case {
    int mount, coins;
    bool unlocks;
    int left;
    const char* key;
  };
  // Each price is tried exactly and one coin short. The last case checks the change: 10000 - 8000
  // leaves 2000.
  for (const Case c : {Case{2, 3000, true, 0, "car2"}, Case{2, 2999, false, 2999, "car2"},
                       Case{3, 8000, true, 0, "car3"}, Case{3, 7999, false, 7999, "car3"},
                       Case{3, 10000, true, 2000, "car3"}}) {
    SCOPED_TRACE(testing::Message() << "mount " << c.mount << " with " << c.coins);
    newProcessKeepingSaves();
    open(c.coins);
    browseTo(c.mount);
    screen->UnlockCars();
    EXPECT_EQ(stored("currency"), c.left);
    EXPECT_EQ(shown(screen->CongratulationsPanel), c.unlocks);
    EXPECT_EQ(shown(screen->storeDialog), !c.unlocks);
    // The mounts are hidden whichever dialog comes up, congratulations or store.
    EXPECT_FALSE(shown(screen->cars));
    EXPECT_EQ(c.unlocks ? showsAvailable() : showsLocked(), true);
    if (c.unlocks) {
      EXPECT_EQ(screen->currencyCount.get()->text, std::to_string(c.left));
    }
    newProcessKeepingSaves();  // unlock and payment are saved at once
    EXPECT_EQ(stored(c.key), c.unlocks ? 1 : 0);
    // After a refusal the restart finds 0 coins, not 2999 or 7999: open() only set the amount
    // without saving it, and a refused unlock saves nothing. A successful unlock saves the
    // remainder.
    EXPECT_EQ(stored("currency"), c.unlocks ? c.left : 0);
    // The deletions have to be saved too, or the next case's restart would bring the unlock back
    // and mount 2 would already be available at 2999 coins.
    engine().store().deleteKey(c.key);
    engine().store().deleteKey("currency");
    engine().store().save();
  }
}

TEST_F(CharacterSelectionTest, AnUnlockStaysAcrossBrowsingAndARestart) {
  // 3500 coins pay for mount 2 at 3000 and leave 500, the amount expected after the second unlock
  // call as well.
  open(3500);
  browseTo(2);
  screen->UnlockCars();
  screen->toggleCongrats(false);
  EXPECT_TRUE(shown(screen->cars));
  browseTo(1);
  browseTo(2);
  EXPECT_TRUE(showsAvailable());
  screen->UnlockCars();  // already unlocked: charged once only
  EXPECT_EQ(stored("currency"), 500);

  newProcessKeepingSaves();
  open();
  browseTo(2);
  EXPECT_TRUE(showsAvailable());
  browseTo(3);
  EXPECT_TRUE(showsLocked());
}

TEST_F(CharacterSelectionTest, CoinLabelFollowsTheStoreEveryFrame) {
  open(1234567);
  EXPECT_EQ(screen->currencyCount.get()->text, "1,234,567");
}

TEST_F(CharacterSelectionTest, CoinDialogVideoPaysOnceWhenWatched) {
  open(100);
  screen->freeCoins();
  EXPECT_EQ(screen->dialogTxt.get()->text,
            "Are you sure you want to watch Video AD to get 200 Coins !!");
  EXPECT_TRUE(shown(screen->storeDialog));
  EXPECT_FALSE(shown(screen->cars));

  screen->watchVideo();
  EXPECT_EQ(stored("currency"), 100);  // nothing before the video has ended
  // Keeps a copy of the callback so it can run again after the video has finished. One payment
  // gives 100 + 200 = 300; a second would give 500.
  auto success = ads.pendingSuccess;
  ads.finishVideo();
  success();  // a second report of the same video
  EXPECT_EQ(stored("currency"), 300);
  EXPECT_EQ(screen->currencyCount.get()->text, "300");
  EXPECT_FALSE(shown(screen->storeDialog));
  EXPECT_TRUE(shown(screen->cars));
  newProcessKeepingSaves();
  EXPECT_EQ(stored("currency"), 300);
}

TEST_F(CharacterSelectionTest, CoinDialogVideoPaysNothingWhenClosedOrMissing) {
  open(100);
  screen->freeCoins();
  screen->watchVideo();
  ads.closeVideo();
  EXPECT_EQ(stored("currency"), 100);

  // No video can be had in two ways, none available or no ad manager at all. Both must end in the
  // same message, without an error or a payment.
  ads.videosAvailable = false;
  screen->watchVideo();
  EXPECT_EQ(stored("currency"), 100);
  EXPECT_EQ(screen->dialogTxt.get()->text, CharacterSelection::kNoVideo);
  EXPECT_TRUE(shown(screen->storeDialog));

  removeAdManager();
  // Opening the dialog again puts the question back into the text, so the last check cannot pass
  // on the message left from the step before.
  screen->freeCoins();
  screen->watchVideo();
  EXPECT_EQ(screen->dialogTxt.get()->text, CharacterSelection::kNoVideo);
}

TEST_F(CharacterSelectionTest, DialogsHideAndGiveBackTheMountDisplay) {
  open();
  screen->freeCoins();
  screen->storeDeactive();
  EXPECT_TRUE(shown(screen->cars));
  EXPECT_FALSE(shown(screen->storeDialog));
  screen->toggleCongrats(true);
  EXPECT_FALSE(shown(screen->cars));
  screen->lockOnOpen();
  EXPECT_FALSE(shown(screen->lockImg));
}

TEST_F(CharacterSelectionTest, ConfirmStoresTheMountAndLeavesForModeSelection) {
  open(3000);
  browseTo(2);
  screen->UnlockCars();
  screen->toModeSelection();
  EXPECT_EQ(GameConstants::activeCharacter, 2);
  // The button only asks for the scene; a frame has to run before the change can be seen.
  engine().runFrame();
  EXPECT_EQ(scene(), "ModeSelection");
}

TEST_F(CharacterSelectionTest, LevelSelectionButtonLoadsAfterThreeSecondsWithoutAnInterstitial) {
  open();
  screen->toLevelSelection();
  EXPECT_TRUE(shown(screen->loading));
  EXPECT_EQ(ads.mrecShown.size(), 1u);
  // 2.9 s and then 3.1 s bracket the three-second wait. The ad shown during loading must be hidden
  // again by the time the scene changes.
  runSeconds(2.9);
  EXPECT_NE(scene(), "LevelSelection");
  runSeconds(0.2);
  EXPECT_EQ(scene(), "LevelSelection");
  EXPECT_EQ(ads.mrecHidden.size(), 1u);
  EXPECT_TRUE(ads.interstitials.empty());
}

TEST_F(CharacterSelectionTest, BackButtonLoadsTheMainMenuAtOnce) {
  open();
  screen->toMainMenu();
  engine().runFrame();
  EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(CharacterSelectionTest, AFourthMountIsShownAvailableWithTheCameraOnTheFirst) {
  open();
  // Added after the screen has started, yet browsing on from 3 reaches it instead of wrapping to
  // 1. The stored choice stays at 3, as this mount has none of its own.
  screen->characters.emplace_back(&make("Horse4"));
  browseTo(3);
  screen->nextCar();
  EXPECT_EQ(screen->currentCharacter, 4);
  EXPECT_EQ(GameConstants::activeCharacter, 3);
  EXPECT_TRUE(showsAvailable());
  EXPECT_EQ(rig->target.get(), screen->characters[0].get());
}

}  // namespace
}  // namespace sp
