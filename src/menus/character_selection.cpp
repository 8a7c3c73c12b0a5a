/*
 * Drives the mount screen from one number, currentCharacter, which counts from 1. Each browsing
 * step ends in showMount, which aims the camera, records the mount in GameConstants and switches
 * the panel between its locked and available looks. Unlocking acts on that recorded mount and
 * keeps its result in the engine's key-value store, where the coins are kept too. The cars object
 * and the dialogs take turns on screen, so a method that shows a dialog hides the cars, and
 * closing it brings them back.
 */
#include "menus/character_selection.h"

#include <memory>
#include <string>

#include "menus/menu_common.h"
#include "mission/scene_refs.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"
#include "platform/packages/free_look_camera_rig.h"
#include "services/ad_service.h"
#include "services/zell_ad_handler.h"
#include "state/game_constants.h"
#include "state/stored_settings.h"

namespace sp {

// Mounts are function statics, so the returned pointer stays valid until the program ends. The
// label is separate text beside the price: raising 3000 to 3500 leaves "3,000" on the screen
// unless both are changed.
const CharacterSelection::Mount* CharacterSelection::lockedMount(int n) {
  static const Mount second{kSecondMountPrice, "3,000", &GameConstants::car2};
  static const Mount third{kThirdMountPrice, "8,000", &GameConstants::car3};
  if (n == 2) return &second;
  if (n == 3) return &third;
  return nullptr;
}

void CharacterSelection::onStart() {
  engine().setTimeScale(1);
  engine().setAudioPaused(false);
  // Opens the screen by taking one step forward: the default currentCharacter of 0 becomes 1, the
  // first mount. A scene that sets 1 therefore opens on mount 2. The step also plays the button
  // sound.
  nextCar();
  ZellAdHandler::showBanner();
  GameConstants::activeScene = 3;
}

void CharacterSelection::onUpdate() {
  showCoins(currencyCount, *this, "currencyCount", problems_);
}

// ---- browsing

void CharacterSelection::nextCar() {
  browse(+1);
}

void CharacterSelection::prevCar() {
  browse(-1);
}

// With three mounts, next runs 1, 2, 3, 1 and previous from 1 goes to 3. An empty list returns
// before currentCharacter changes, which keeps the wrap from producing a number with no mount
// behind it.
void CharacterSelection::browse(int step) {
  playButtonSound(btnSound, *this, "btnSound");
  const int count = static_cast<int>(characters.size());
  if (count == 0) {
    reportMissing(*this, "characters");
    return;
  }
  // Wraps at both ends; a number the scene set out of range starts over at an end.
  if (step > 0)
    currentCharacter = currentCharacter >= count || currentCharacter < 0 ? 1 : currentCharacter + 1;
  else
    currentCharacter =
        currentCharacter <= 1 || currentCharacter > count ? count : currentCharacter - 1;
  showMount(currentCharacter);
}

void CharacterSelection::showMount(int n) {
  const bool known = n >= 1 && n <= 3;
  // Browsing alone records the choice. UnlockCars takes its mount from here, not from
  // currentCharacter, and toLevelSelection leaves without writing it again.
  if (known) GameConstants::activeCharacter = n;
  // Mounts past the third have no price or key: shown as available, the camera on the first.
  const std::size_t shown = known ? static_cast<std::size_t>(n - 1) : 0;
  if (auto* rig = needOn<FreeLookCameraRig>(followCamera, *this, "followCamera"))
    if (GameObject* mount = needEntry(characters, shown, *this, "characters"))
      rig->setTarget(mount);
  // The first mount has no entry, so it counts as available without a look into the store.
  const Mount* locked = lockedMount(n);
  if (locked && !unlocked(*locked))
    showLocked(*locked);
  else
    showAvailable();
}

void CharacterSelection::showAvailable() {
  if (Text* price = need(priceLabelText, *this, "priceLabelText")) price->text = "Unlocked";
  setShown(unlockBtn, false, *this, "unlockBtn");
  setShown(lockImg, false, *this, "lockImg");
  setShown(selectBtn, true, *this, "selectBtn");
}

void CharacterSelection::showLocked(const Mount& mount) {
  setShown(lockImg, true, *this, "lockImg");
  setShown(selectBtn, false, *this, "selectBtn");
  setShown(unlockBtn, true, *this, "unlockBtn");
  if (Text* price = need(priceLabelText, *this, "priceLabelText")) price->text = mount.priceLabel;
}

// ---- unlocking

bool CharacterSelection::unlocked(const Mount& mount) const {
  // A missing key reads as 0, so a mount stays locked until unlock has stored exactly 1.
  return engine().store().getInt(*mount.key, 0) == 1;
}

void CharacterSelection::UnlockCars() {
  if (const Mount* mount = lockedMount(GameConstants::activeCharacter)) unlock(*mount);
}

void CharacterSelection::unlock(const Mount& mount) {
  KeyValueStore& store = engine().store();
  if (unlocked(mount)) {
    // Never charge twice for the same mount.
    logInfo("CharacterSelection: \"{}\" is already unlocked", *mount.key);
    showAvailable();
    return;
  }
  // Only a smaller balance is turned away: 3,000 coins just buy the second mount and leave 0,
  // while 3,500 leave 500. With 2,999 the store dialog replaces the cars and nothing is charged.
  if (coins(store) < mount.price) {
    setShown(storeDialog, true, *this, "storeDialog");
    setShown(cars, false, *this, "cars");
    return;
  }
  // Hides the cars behind the panel; they return when toggleCongrats is called with false.
  toggleCongrats(true);
  // The key first: the payment's save then writes the two together.
  store.setInt(*mount.key, 1);
  const int balance = addCoins(store, -mount.price);
  if (Text* label = need(currencyCount, *this, "currencyCount"))
    label->text = std::to_string(balance);
  showAvailable();
}

// ---- dialogs

void CharacterSelection::toggleCongrats(bool show) {
  setShown(CongratulationsPanel, show, *this, "CongratulationsPanel");
  setShown(cars, !show, *this, "cars");
}

void CharacterSelection::freeCoins() {
  // Written on each opening, because videoUnavailable puts its own message into the same label.
  if (Text* text = need(dialogTxt, *this, "dialogTxt")) text->text = kCoinOffer;
  setShown(cars, false, *this, "cars");
  setShown(storeDialog, true, *this, "storeDialog");
}

void CharacterSelection::storeDeactive() {
  setShown(cars, true, *this, "cars");
  setShown(storeDialog, false, *this, "storeDialog");
}

void CharacterSelection::lockOnOpen() {
  setShown(lockImg, false, *this, "lockImg");
}

void CharacterSelection::watchVideo() {
  AdService* ads = findAdService();
  if (!ads) {
    videoUnavailable();
    return;
  }
  // One watched video pays once, however often its success is reported.
  auto paid = std::make_shared<bool>(false);
  // The callbacks hold a handle instead of a bare pointer because this screen may be gone when the
  // video ends. The reward is then added straight to the current engine's store, with no label or
  // dialog to update.
  const Handle<CharacterSelection> self(this);
  ads->ShowRewardedAd(
      [self, paid] {
        // The flag sits behind a shared pointer, so copies of this callback see the same one. Each
        // call of watchVideo makes a fresh flag, which lets a second video pay again.
        if (*paid) return;
        *paid = true;
        if (CharacterSelection* screen = self.get())
          screen->videoWatched();
        else if (Engine* engine = Engine::current())
          addCoins(engine->store(), kVideoReward);
      },
      [self] {
        if (CharacterSelection* screen = self.get()) screen->videoUnavailable();
      });
}

void CharacterSelection::videoWatched() {
  const int balance = addCoins(engine().store(), kVideoReward);
  logInfo("CharacterSelection: rewarded video watched, {} coins paid", kVideoReward);
  if (Text* label = need(currencyCount, *this, "currencyCount"))
    label->text = std::to_string(balance);
  storeDeactive();
}

// Leaves the dialog open, since the message appears in it; storeDeactive closes it.
void CharacterSelection::videoUnavailable() {
  if (Text* text = need(dialogTxt, *this, "dialogTxt")) text->text = kNoVideo;
}

// ---- leaving

void CharacterSelection::toModeSelection() {
  GameConstants::activeCharacter = currentCharacter;
  playButtonSound(btnSound, *this, "btnSound");
  engine().loadScene("ModeSelection");
}

void CharacterSelection::toLevelSelection() {
  // Preparation is requested first so that it can use the three seconds of the loading overlay
  // before levels asks for the scene.
  engine().prepareScene("LevelSelection");
  playButtonSound(btnSound, *this, "btnSound");
  setShown(loading, true, *this, "loading");
  ZellAdHandler::showMREC();
  invoke("levels", kLoadDelay);
}

void CharacterSelection::levels() {
  engine().loadScene("LevelSelection");
  ZellAdHandler::hideMREC();
}

void CharacterSelection::toMainMenu() {
  playButtonSound(btnSound, *this, "btnSound");
  engine().loadScene("MainMenu");
}

void CharacterSelection::describe(TypeBuilder<CharacterSelection>& t) {
  using C = CharacterSelection;
  t.schedules({"levels"});
  // Asks for three entries because the known mounts are 1 to 3 and showMount reads entry n - 1.
  t.validate([](const C& c, std::vector<std::string>& problems) {
    requireEntries(c.characters, 3, "characters", problems);
  });
  t.field("btnSound", &C::btnSound);
  t.field("cars", &C::cars);
  t.field("characters", &C::characters);
  t.field("lockImg", &C::lockImg);
  t.field("dialog", &C::dialog);
  t.field("dialogTxt", &C::dialogTxt);
  t.field("selectBtn", &C::selectBtn);
  t.field("unlockBtn", &C::unlockBtn);
  t.field("storeDialog", &C::storeDialog);
  t.field("followCamera", &C::followCamera);
  t.field("currentCharacter", &C::currentCharacter);
  t.field("priceLabelText", &C::priceLabelText);
  t.field("currencyCount", &C::currencyCount);
  t.field("CongratulationsPanel", &C::CongratulationsPanel);
  t.field("loading", &C::loading);
  t.op("nextCar", &C::nextCar);
  t.op("prevCar", &C::prevCar);
  t.op("UnlockCars", &C::UnlockCars);
  t.op("toggleCongrats", &C::toggleCongrats);
  t.op("freeCoins", &C::freeCoins);
  t.op("storeDeactive", &C::storeDeactive);
  t.op("lockOnOpen", &C::lockOnOpen);
  t.op("toModeSelection", &C::toModeSelection);
  t.op("toLevelSelection", &C::toLevelSelection);
  t.op("levels", &C::levels);
  t.op("toMainMenu", &C::toMainMenu);
  t.op("watchVideo", &C::watchVideo);
}

namespace {
const AutoRegister<CharacterSelection> characterSelectionType("CharacterSelection");
}  // namespace

}  // namespace sp
