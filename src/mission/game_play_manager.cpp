/*
 * Runs one attempt at a mission in the gameplay scene. An update refreshes the kill counter, turns
 * a raised fail flag into the fail screen, drains the chase meter and checks the kill rules. A win
 * by kills passes through two states: won_ is set at once and blocks a loss, and complete_ follows
 * when LevelComplete() pays and unlocks; failed_ is the other end. Delayed steps are scheduled by
 * name through invoke(). Progress that must outlive a scene load sits in GameConstants and the
 * engine's store, so onStart() has to clear what the last attempt left there.
 */
#include "mission/game_play_manager.h"

#include <fmt/format.h>

#include "mission/dialog_script.h"
#include "mission/level_manager.h"
#include "mission/scene_refs.h"
#include "mission/timer.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/saturating.h"
#include "platform/engine/ui.h"
#include "platform/packages/rider_motor.h"
#include "platform/packages/shooter_input.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/rigid_body.h"
#include "services/ad_service.h"
#include "services/analytics.h"
#include "services/zell_ad_handler.h"
#include "state/game_constants.h"
#include "state/stored_settings.h"

namespace sp {

// ---- engine moments

void GamePlayManager::onCreated() {
  if (GameObject* music = engine().findWithTag("Music"))
    if (auto* source = music->getComponent<AudioSource>()) source->volume = kMusicVolume;
}

void GamePlayManager::onStart() {
  resetJoystick();
  engine().setAudioPaused(false);
  // These flags outlive the scene, while oneTimeCheck starts false in a new controller: an
  // isLevelFail left true by a lost attempt would call GameOver() on the first update.
  GameConstants::isLevelComplete = false;
  GameConstants::isLevelFail = false;
  GameConstants::firstObjectiveCleared = false;
  GameConstants::secondObjectiveCleared = false;
  GameConstants::thirdObjectiveCleared = false;
  releaseShootButtons();
  // Kills left from the last attempt would count at once: with 2 of them mission 2 would be won on
  // its first update.
  GameConstants::enemyDeadCount = 0;
  // Mission 12 is the last that LevelManager can set up; number 13 would load the scene without a
  // mission, so these two buttons go.
  if (GameConstants::activeLevel == LevelManager::kMissionCount) {
    setShown(nextBtn, false, *this, "nextBtn");
    setShown(skipBtn, false, *this, "skipBtn");
  }
  // Undoes a freeze left by a pause or an end screen. LevelManager::loadLevel() may set the scale
  // to 0 for a briefing, and kExecutionOrder makes this run first; the other way round the
  // briefing would not stay frozen.
  engine().setTimeScale(1);
  ZellAdHandler::hideMREC();
  Analytics::LogLevelStart(GameConstants::activeLevel);
}

void GamePlayManager::onUpdate() {
  const LevelManager* setup = lm.get();
  if (Text* counter = enemyCounter.get(); counter && setup) {
    // Formatted again only when a count moves or something else wrote the label since.
    const std::pair counts{GameConstants::enemyDeadCount, setup->enemiesPerLevel};
    if (counts != shownCounts_ || counter->text != shownCounter_) {
      shownCounter_ = fmt::format("{} / {}", counts.first, counts.second);
      shownCounts_ = counts;
      counter->text = shownCounter_;
    }
  } else {
    problems_.error(*this, setup ? "enemyCounter" : "lm", "is not set in the scene");
  }
  // Comes before the kill rules, so when a loss and the last kill fall in the same update the loss
  // counts. Several kill rules set oneTimeCheck too, which keeps a late fail flag from getting in
  // here after a win.
  if (GameConstants::isLevelFail && !oneTimeCheck) {
    GameOver();
    oneTimeCheck = true;
  }
  if (chaseTimer) drainChaseMeter();
  checkKillRules();
}

void GamePlayManager::onApplicationQuit() {
  logGameTime();
  engine().store().save();
}

// Takes chaseMultipler off the meter for each second that deltaTime() adds up to: at 0.3, ten
// seconds cost 3. An empty meter does not lose the mission here; it schedules endScnee() with a
// delay of 3 seconds, and that does nothing if the mission was won meanwhile.
void GamePlayManager::drainChaseMeter() {
  Slider* meter = chaseSlider.get();
  if (!meter) {
    reportMissing(*this, "chaseSlider");
    // Ends the draining, so a missing slider is not reported again on the next update; the chase
    // can then no longer run out.
    chaseTimer = false;
    return;
  }
  meter->setValue(meter->value() - engine().deltaTime() * chaseMultipler);
  if (meter->value() <= 0 && !twoTimeCheck) {
    // Keeps the end from being scheduled again while the meter stays empty. The rules of missions
    // 5, 8 and 11 set this flag too, so a win there stops the chase from being lost afterwards.
    twoTimeCheck = true;
    invoke("endScnee", kChaseEndDelay);
  }
}

// Wins a mission by kills. Only the rule of the active mission is looked at, and its guard flag
// makes it fire once per scene load; missions 1, 3, 7 and 9 have no rule here.
void GamePlayManager::checkKillRules() {
  struct KillRule {
    int mission;
    int kills;
    // When set, the count must equal kills; otherwise reaching or passing it is enough.
    bool exact;
    bool GamePlayManager::*guard;
    bool GamePlayManager::*alsoSets;  // nullptr: only the guard
  };
  using G = GamePlayManager;
  // For missions 2, 4, 5, 6, 8, 10 and 12 the kills equal the killTarget in LevelManager's
  // kMissions, which becomes the counter's total, so change both together.
  static constexpr KillRule kRules[] = {
      {2, 2, false, &G::oneTimeCheck, nullptr},
      {4, 3, false, &G::oneTimeCheck, nullptr},
      {5, 1, false, &G::oneTimeCheck, &G::twoTimeCheck},
      {6, 4, false, &G::oneTimeCheck, nullptr},
      {8, 5, false, &G::oneTimeCheck, &G::twoTimeCheck},
      {10, 6, false, &G::threeTimeCheck, nullptr},
      {11, 6, true, &G::twoTimeCheck, &G::threeTimeCheck},
      {12, 8, false, &G::oneTimeCheck, nullptr},
  };
  for (const KillRule& rule : kRules) {
    if (GameConstants::activeLevel != rule.mission || this->*rule.guard) continue;
    const int kills = GameConstants::enemyDeadCount;
    if (rule.exact ? kills != rule.kills : kills < rule.kills) continue;
    // Can be called after the mission is over: mission 10 is won with 6 kills, nextLevel() moves
    // activeLevel to 11, and rule 11 matches 6 as well under a different guard.
    // completionSequence() then returns at missionOver(), so nothing is paid twice.
    completionSequence();
    this->*rule.guard = true;
    if (rule.alsoSets) this->*rule.alsoSets = true;
  }
}

void GamePlayManager::completionSequence() {
  // A mission that has already ended or been won is not completed again (a kill after a goal).
  if (missionOver() || won_) return;
  // Marks the win before the delay, so that a lost chase or a raised fail flag in the next 2
  // seconds cannot turn it into a loss.
  beginCompletion();
  engine().setTimeScale(1);
  if (GameObject* rider = need(player, *this, "player"))
    if (auto* body = rider->getComponent<RigidBody>()) body->setKinematic(true);
  setShown(mainCanvas, false, *this, "mainCanvas");
  invoke("LevelComplete", kCompletionDelay);
}

// ---- mission outcome

void GamePlayManager::LevelComplete() {
  if (missionOver()) {
    logInfo("LevelComplete: the mission has already {}", complete_ ? "been completed" : "failed");
    return;
  }
  complete_ = true;
  releaseShootButtons();
  const LevelManager* setup = need(lm, *this, "lm");
  const int coins = setup ? setup->coinsBaseValue : 0;
  if (Text* paid = need(rewardedCoinsText, *this, "rewardedCoinsText"))
    paid->text = std::to_string(coins);
  addCoins(engine().store(), coins);
  setShown(mainCanvas, true, *this, "mainCanvas");
  engine().setAudioPaused(true);
  setShown(levelCompletePanel, true, *this, "levelCompletePanel");
  GameConstants::isLevelComplete = true;
  nextLevel();
  toggleRatePanel(true);
  ZellAdHandler::showSuccessInterstitial();
  ZellAdHandler::showMREC();
  // nextLevel() has already moved activeLevel on, so 1 is taken off: finishing mission 3 leaves 4
  // here and logs 3.
  Analytics::LogLevelComplete(GameConstants::activeLevel - 1);
  engine().setTimeScale(0);
}

// Moves on by one mission and saves the new number only if the mission played was at or above the
// stored one. With 4 stored, finishing 4 stores 5, while replaying 2 sets activeLevel to 3 and
// leaves the store at 4. An unset entry reads as 0, so finishing mission 1 stores 2.
void GamePlayManager::nextLevel() {
  KeyValueStore& store = engine().store();
  const int unlocked = store.getInt(GameConstants::unlockedLevels, 0);
  const bool wasHighest = GameConstants::activeLevel >= unlocked;
  GameConstants::activeLevel = saturatingAdd(GameConstants::activeLevel, 1);
  if (wasHighest) {
    store.setInt(GameConstants::unlockedLevels, GameConstants::activeLevel);
    store.save();
  }
}

void GamePlayManager::beginCompletion() {
  if (!missionOver()) won_ = true;
}

void GamePlayManager::GameOver() {
  if (missionOver() || won_) return;
  failed_ = true;
  releaseShootButtons();
  engine().setAudioPaused(true);
  setShown(levelFailPanel, true, *this, "levelFailPanel");
  ZellAdHandler::showFailureInterstitial();
  ZellAdHandler::showMREC();
  Analytics::LogLevelFail(GameConstants::activeLevel);
  engine().setTimeScale(0);
}

void GamePlayManager::endScnee() {
  if (missionOver() || won_) return;
  logInfo("The chase is lost");
  // Only raises the flag; onUpdate() picks it up and calls GameOver() as long as oneTimeCheck is
  // unset.
  GameConstants::isLevelFail = true;
}

// ---- panels

void GamePlayManager::toggleRatePanel(bool val) {
  if (!val) {
    setShown(rateUsPanel, false, *this, "rateUsPanel");
    return;
  }
  // Asks at every second completion: from 0 the first one only raises the count to 1, the second
  // shows the panel and goes back to 0. A stored rateUs of 1, written by RateUs(), keeps the panel
  // hidden, but the count still restarts.
  if (GameConstants::rateUsCount == 1) {
    if (engine().store().getInt(GameConstants::rateUs, 0) != 1)
      setShown(rateUsPanel, true, *this, "rateUsPanel");
    GameConstants::rateUsCount = 0;
  } else {
    GameConstants::rateUsCount = saturatingAdd(GameConstants::rateUsCount, 1);
  }
}

void GamePlayManager::RateUs() {
  playButtonSound();
  engine().app().openUrl(GameConstants::rateUsLink);
  engine().store().setInt(GameConstants::rateUs, 1);
  engine().store().save();
  toggleRatePanel(false);
}

void GamePlayManager::pauseGame() {
  engine().setAudioPaused(true);
  releaseShootButtons();
  GameConstants::pauseCheck = true;
  playButtonSound();
  engine().setTimeScale(0);
  updateCheck = false;
  setShown(pausePanel, true, *this, "pausePanel");
  ZellAdHandler::showPauseInterstitial();
  ZellAdHandler::showMREC();
}

void GamePlayManager::resumeGame() {
  engine().setAudioPaused(false);
  engine().setTimeScale(1);
  // pauseCheck stays set for a further 0.4 seconds after the game resumes, until testing1() clears
  // it.
  invoke("testing1", kPauseCheckDelay);
  playButtonSound();
  updateCheck = true;
  setShown(pausePanel, false, *this, "pausePanel");
  ZellAdHandler::hideMREC();
}

void GamePlayManager::testing1() {
  GameConstants::pauseCheck = false;
}

void GamePlayManager::toggleConfirmPanel(bool val) {
  if (val) {
    setShown(levelFailPanel, false, *this, "levelFailPanel");
    setShown(confirmPanel, true, *this, "confirmPanel");
    updateCheck = false;
  } else {
    setShown(confirmPanel, false, *this, "confirmPanel");
    setShown(levelFailPanel, true, *this, "levelFailPanel");
  }
}

void GamePlayManager::toggleComplatePanel(bool val) {
  if (!val) engine().setTimeScale(1);
  setShown(levelCompletePanel, val, *this, "levelCompletePanel");
}

// ---- leaving the scene

void GamePlayManager::leaveWith(const char* loadOp, bool buttonSound) {
  // The pause and end screens leave time stopped, so it is set running before the two steps are
  // scheduled: the ad after 1.5 seconds, the scene load after 3. loadOp has to be one of the names
  // given to schedules() in describe().
  if (buttonSound) playButtonSound();
  engine().setTimeScale(1);
  setShown(loadingPanel, true, *this, "loadingPanel");
  ZellAdHandler::showMREC();
  invoke("ShowAd", kAdDelay);
  invoke(loadOp, kLoadDelay);
}

void GamePlayManager::toMainMenu() {
  leaveWith("ChangeScene", true);
}

void GamePlayManager::toMainMenuWithAd() {
  leaveWith("ChangeScene", true);
}

void GamePlayManager::gotoLevelSelection() {
  leaveWith("levels", true);
}

void GamePlayManager::gotoVehicleSelection() {
  leaveWith("characters", true);
}

void GamePlayManager::continueBtn() {
  leaveWith("game", false);
}

void GamePlayManager::ShowAd() {
  ZellAdHandler::showPauseInterstitial();
}

void GamePlayManager::loadAndHideMrec(const std::string& scene) {
  engine().loadScene(scene);
  // Takes down the MREC that leaveWith() put up for the loading screen.
  ZellAdHandler::hideMREC();
}

void GamePlayManager::ChangeScene() {
  loadAndHideMrec("MainMenu");
}

void GamePlayManager::levels() {
  loadAndHideMrec("LevelSelection");
}

void GamePlayManager::characters() {
  loadAndHideMrec("VehicleSelection");
}

void GamePlayManager::game() {
  loadAndHideMrec("GamePlay");
}

void GamePlayManager::restartGame() {
  playButtonSound();
  engine().setTimeScale(1);
  // LevelComplete() has moved activeLevel to the next mission, so a replay steps back: after
  // finishing mission 3, 4 becomes 3 again.
  if (GameConstants::isLevelComplete) {
    GameConstants::activeLevel = saturatingSub(GameConstants::activeLevel, 1);
    // A second press before the reload must not step back again.
    GameConstants::isLevelComplete = false;
  }
  engine().loadScene(engine().activeSceneName());
}

void GamePlayManager::restartGameWithAd() {
  playButtonSound();
  engine().setTimeScale(1);
  engine().loadScene(engine().activeSceneName());
}

// ---- rewarded videos

void GamePlayManager::showConsoliRewardedAd(int currentReward) {
  // Kept here because the success callback takes no argument: testReward() reads it to choose what
  // to give.
  GameConstants::activeReward = currentReward;
  AdService* ads = findAdService();
  if (!ads) return;
  // The answer may come after the scene was left. The handle is looked up again in each callback,
  // where a captured this could dangle.
  const Handle<GamePlayManager> self(this);
  ads->ShowRewardedAd(
      [self] {
        if (GamePlayManager* controller = self.get()) controller->testReward();
      },
      [self] {
        if (GamePlayManager* controller = self.get()) controller->failure();
      });
}

void GamePlayManager::testReward() {
  switch (GameConstants::activeReward) {
    // LevelComplete() has paid the base once, so only the base is added here while the label shows
    // the total: for mission 2, another 500 coins and a label of 1000. The doubling is done in
    // long long because twice a large int would overflow.
    case 2: {
      setShown(doubleBtn, false, *this, "doubleBtn");
      const LevelManager* setup = need(lm, *this, "lm");
      const int coins = setup ? setup->coinsBaseValue : 0;
      if (Text* paid = need(rewardedCoinsText, *this, "rewardedCoinsText"))
        paid->text = std::to_string(static_cast<long long>(coins) * 2);
      addCoins(engine().store(), coins);
      break;
    }
    case 1:
      // Skips a mission: activeLevel moves on, then the gameplay scene is loaded again and
      // LevelManager sets up the new number. No coins are paid.
      nextLevel();
      continueBtn();
      Analytics::LogEvent("RewardedVideo", "skipLevel", 1);
      break;
    default:
      logInfo("Rwarded Video Default");
      break;
  }
}

void GamePlayManager::failure() {
  if (Text* message = need(rewardText, *this, "rewardText"))
    message->text = "No Reward or No internet at the Moment";
}

// ---- rider controls

void GamePlayManager::pointerDown() {
  if (GameObject* rider = need(player, *this, "player"))
    if (auto* shooter = rider->getComponentInChildren<ShooterInput>(true))
      shooter->setAlwaysAim(false);
}

void GamePlayManager::pointerUp() {
  if (GameObject* rider = need(player, *this, "player"))
    if (auto* shooter = rider->getComponentInChildren<ShooterInput>(true))
      shooter->setAlwaysAim(true);
}

void GamePlayManager::blockingCheck(bool val) {
  // Only true triggers a block; false is ignored.
  if (!val) return;
  if (GameObject* rider = need(player, *this, "player"))
    if (auto* shooter = rider->getComponentInChildren<ShooterInput>(true)) shooter->triggerBlock();
}

void GamePlayManager::isStrafeActive(bool val) {
  if (GameObject* rider = need(player, *this, "player"))
    if (auto* motor = rider->getComponentInChildren<RiderMotor>(true))
      motor->setWalkByDefaultWhileStrafing(val);
}

// ---- helpers

void GamePlayManager::showRiderControls() {
  if (missionOver()) return;
  if (const DialogScript* box = dialogScript.get(); box && box->gameObject().activeInHierarchy())
    return;
  pickRiderControls(!won_);
}

void GamePlayManager::pickRiderControls(bool mainCanvasOnFoot) {
  const GameObject* rider = player.get();
  const Animator* animator = rider ? rider->getComponentInChildren<Animator>(true) : nullptr;
  // Without an animator the rider counts as on foot, so a control set is still shown.
  if (!animator) reportMissing(*this, "the animator of player");
  const bool mounted = animator && animator->getBool("Mount");
  setShown(heroCanvas, !mounted, *this, "heroCanvas");
  setShown(horseCanvas, mounted, *this, "horseCanvas");
  if (!mounted && mainCanvasOnFoot) setShown(mainCanvas, true, *this, "mainCanvas");
}

void GamePlayManager::logGameTime() {
  Analytics::recordMinutesPlayed(engine().time().gameTime);
}

// Ends a press on each shoot button at the start, on pause and at both ends of a mission, so that
// none stays held across a freeze. A missing lm is passed over quietly here, since onUpdate()
// reports it; an entry without an on-screen button is logged and the loop goes on.
void GamePlayManager::releaseShootButtons() {
  const LevelManager* setup = lm.get();
  if (!setup) return;
  for (std::size_t i = 0; i < setup->shootBtnState.size(); ++i) {
    GameObject* button = needEntry(setup->shootBtnState, i, *setup, "shootBtnState");
    if (!button) continue;
    if (auto* handler = button->getComponent<OnScreenButton>())
      handler->release();
    else
      logError("LevelManager: shootBtnState entry {} (\"{}\") has no on-screen button", i,
               button->name());
  }
}

void GamePlayManager::resetJoystick() {
  if (auto* stick = needOn<Joystick>(joystick, *this, "joystick")) stick->resetAxes();
}

void GamePlayManager::playButtonSound() {
  if (AudioSource* sound = need(BtnSound, *this, "BtnSound")) sound->play();
}

void GamePlayManager::describe(TypeBuilder<GamePlayManager>& t) {
  using G = GamePlayManager;
  t.order(kExecutionOrder);
  t.field("player", &G::player);
  t.field("arrows", &G::arrows);
  t.field("mainCam", &G::mainCam);
  t.field("mainCanvas", &G::mainCanvas);
  t.field("heroCanvas", &G::heroCanvas);
  t.field("horseCanvas", &G::horseCanvas);
  t.field("pausePanel", &G::pausePanel);
  t.field("levelFailPanel", &G::levelFailPanel);
  t.field("gameOverPanel", &G::gameOverPanel);
  t.field("levelCompletePanel", &G::levelCompletePanel);
  t.field("confirmPanel", &G::confirmPanel);
  t.field("rateUsPanel", &G::rateUsPanel);
  t.field("enemyCounterPanel", &G::enemyCounterPanel);
  t.field("loadingPanel", &G::loadingPanel);
  t.field("joystick", &G::joystick);
  t.field("radialBar", &G::radialBar);
  t.field("loadingBar", &G::loadingBar);
  t.field("doubleBtn", &G::doubleBtn);
  t.field("time", &G::time);
  t.field("lm", &G::lm);
  t.field("dialogScript", &G::dialogScript);
  t.field("rewardText", &G::rewardText);
  t.field("rewardedCoinsText", &G::rewardedCoinsText);
  t.field("enemyCounter", &G::enemyCounter);
  t.field("nextBtn", &G::nextBtn);
  t.field("skipBtn", &G::skipBtn);
  t.field("BtnSound", &G::BtnSound);
  t.field("updateCheck", &G::updateCheck);
  t.field("tutorial", &G::tutorial);
  t.field("chaseSlider", &G::chaseSlider);
  t.field("chaseTimer", &G::chaseTimer);
  t.field("chaseMultipler", &G::chaseMultipler);

  t.op("LevelComplete", &G::LevelComplete);
  t.op("GameOver", &G::GameOver);
  t.op("nextLevel", &G::nextLevel);
  t.op("endScnee", &G::endScnee);
  t.op("pauseGame", &G::pauseGame);
  t.op("resumeGame", &G::resumeGame);
  t.op("testing1", &G::testing1);
  t.op("toggleRatePanel", &G::toggleRatePanel);
  t.op("RateUs", &G::RateUs);
  t.op("toggleConfirmPanel", &G::toggleConfirmPanel);
  t.op("toggleComplatePanel", &G::toggleComplatePanel);
  t.op("continueBtn", &G::continueBtn);
  t.op("restartGame", &G::restartGame);
  t.op("restartGameWithAd", &G::restartGameWithAd);
  t.op("toMainMenu", &G::toMainMenu);
  t.op("toMainMenuWithAd", &G::toMainMenuWithAd);
  t.op("gotoLevelSelection", &G::gotoLevelSelection);
  t.op("gotoVehicleSelection", &G::gotoVehicleSelection);
  t.op("ShowAd", &G::ShowAd);
  t.op("ChangeScene", &G::ChangeScene);
  t.op("levels", &G::levels);
  t.op("characters", &G::characters);
  t.op("game", &G::game);
  t.op("showRiderControls", &G::showRiderControls);
  t.op("showConsoliRewardedAd", &G::showConsoliRewardedAd);
  t.op("testReward", &G::testReward);
  t.op("failure", &G::failure);
  t.op("pointerDown", &G::pointerDown);
  t.op("pointerUp", &G::pointerUp);
  t.op("blockingCheck", &G::blockingCheck);
  t.op("isStrafeActive", &G::isStrafeActive);
  t.op("logGameTime", &G::logGameTime);
  // These are the eight names this class passes to invoke(), four of them through leaveWith(). The
  // name of a new delayed step belongs here as well as in an op() above.
  t.schedules({"endScnee", "LevelComplete", "testing1", "ShowAd", "ChangeScene", "levels",
               "characters", "game"});
}

namespace {
const AutoRegister<GamePlayManager> gamePlayManagerType("GamePlayManager");
}  // namespace

}  // namespace sp
