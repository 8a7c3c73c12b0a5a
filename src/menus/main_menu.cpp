/*
 * Drives the main menu from one component. onStart resets engine-wide state and creates the
 * first-run keys, and onUpdate then watches the back key and refreshes the coin label. Leaving for
 * the vehicle scene is a chain of delayed calls: toVehicleSelection schedules showAd, which
 * schedules changeScene, so the scene changes about 3 seconds (2 x 1.5) after the press. The
 * stored cutscene flag decides whether cutsceneStart plays the intro or goes straight to the menu.
 */
#include "menus/main_menu.h"

#include "menus/menu_common.h"
#include "mission/scene_refs.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"
#include "services/zell_ad_handler.h"
#include "state/game_constants.h"
#include "state/stored_settings.h"

namespace sp {

void MainMenu::onStart() {
  // Both settings live on the engine rather than on this component, so the menu starts with
  // running time and sound whatever was set before.
  engine().setTimeScale(1);
  engine().setAudioPaused(false);
  const FirstRunKeys created = createFirstRunKeys(engine().store());
  if (created.currencyCreated) {
    // Re-opening the window runs the disable and enable steps of what it carries.
    setShown(DailyRewardPanel, false, *this, "DailyRewardPanel");
    setShown(DailyRewardPanel, true, *this, "DailyRewardPanel");
  }
  GameConstants::activeScene = 1;
}

void MainMenu::onUpdate() {
  // The key counts on release, and is ignored until policyPanelOn is true.
  if (GameConstants::policyPanelOn && engine().input().keyUp("escape"))
    setShown(exitPanel, true, *this, "exitPanel");
  showCoins(cash, *this, "cash", problems_);
}

void MainMenu::cutsceneStart() {
  KeyValueStore& store = engine().store();
  // A missing flag reads as 0, so the intro plays on a new store. Once it is 1, this branch shows
  // the menu and leaves the music volume and the privacy and reward panels as they are.
  if (store.getInt(GameConstants::cutScene, 0) == 1) {
    setShown(cutScene, false, *this, "cutScene");
    setShown(canvas, true, *this, "canvas");
    setShown(cam, true, *this, "cam");
    return;
  }
  setMusicVolume(engine(), kCutsceneMusicVolume);
  setShown(cutScene, true, *this, "cutScene");
  setShown(privacyPanel, false, *this, "privacyPanel");
  setShown(DailyRewardPanel, false, *this, "DailyRewardPanel");
  setShown(canvas, false, *this, "canvas");
  setShown(cam, false, *this, "cam");
  // Stored as the intro begins, not when it ends, so quitting halfway still counts as having seen
  // it.
  store.setInt(GameConstants::cutScene, 1);
  store.save();
}

void MainMenu::toVehicleSelection() {
  // Built ahead while the loading panel shows.
  engine().prepareScene("VehicleSelection");
  playButtonSound(btnSound, *this, "btnSound");
  setShown(loading, true, *this, "loading");
  // Stays up across both delayed steps until changeScene hides it.
  ZellAdHandler::showMREC();
  invoke("showAd", kStepDelay);
}

void MainMenu::showAd() {
  invoke("changeScene", kStepDelay);
}

void MainMenu::changeScene() {
  engine().loadScene("VehicleSelection");
  ZellAdHandler::hideMREC();
}

void MainMenu::RateUs() {
  playButtonSound(btnSound, *this, "btnSound");
  engine().app().openUrl(GameConstants::rateUsLink);
}

void MainMenu::MoreApps() {
  playButtonSound(btnSound, *this, "btnSound");
  engine().app().openUrl(GameConstants::moreAppsLink);
}

void MainMenu::Marketing() {
  playButtonSound(btnSound, *this, "btnSound");
}

void MainMenu::toggleExitScreen(bool show) {
  setShown(exitPanel, show, *this, "exitPanel");
}

void MainMenu::YesExit() {
  engine().quit();
}

void MainMenu::NoResumePlay() {
  setShown(exitPanel, false, *this, "exitPanel");
}

void MainMenu::describe(TypeBuilder<MainMenu>& t) {
  // invoke takes a method by its name, so these strings must stay equal to the ones passed to it
  // above.
  t.schedules({"showAd", "changeScene"});
  t.field("btnSound", &MainMenu::btnSound);
  t.field("exitPanel", &MainMenu::exitPanel);
  t.field("loading", &MainMenu::loading);
  t.field("cash", &MainMenu::cash);
  t.field("cutScene", &MainMenu::cutScene);
  t.field("canvas", &MainMenu::canvas);
  t.field("cam", &MainMenu::cam);
  t.field("privacyPanel", &MainMenu::privacyPanel);
  t.field("DailyRewardPanel", &MainMenu::DailyRewardPanel);
  t.op("cutsceneStart", &MainMenu::cutsceneStart);
  t.op("toVehicleSelection", &MainMenu::toVehicleSelection);
  t.op("showAd", &MainMenu::showAd);
  t.op("changeScene", &MainMenu::changeScene);
  t.op("RateUs", &MainMenu::RateUs);
  t.op("MoreApps", &MainMenu::MoreApps);
  t.op("Marketing", &MainMenu::Marketing);
  t.op("toggleExitScreen", &MainMenu::toggleExitScreen);
  t.op("YesExit", &MainMenu::YesExit);
  t.op("NoResumePlay", &MainMenu::NoResumePlay);
}

namespace {
const AutoRegister<MainMenu> mainMenuType("MainMenu");
}  // namespace

}  // namespace sp
