#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;
class AudioSource;
class DialogScript;
class LevelManager;
class Slider;
class Text;
class Timer;

// The controller of the gameplay scene: runs a mission from its start to complete or failed,
// pays and unlocks, and drives the pause, rate, reward and leaving screens.
class GamePlayManager : public Component {
 public:
  static constexpr int kExecutionOrder = -100;  // its first frame runs before the level set-up's
  static constexpr float kCompletionDelay = 2.0f;
  static constexpr float kChaseEndDelay = 3.0f;
  static constexpr float kAdDelay = 1.5f;
  static constexpr float kLoadDelay = 3.0f;
  static constexpr float kPauseCheckDelay = 0.4f;
  static constexpr float kMusicVolume = 0.03f;

  Handle<GameObject> player;
  std::vector<Handle<GameObject>> arrows;
  Handle<GameObject> mainCam;
  Handle<GameObject> mainCanvas;
  Handle<GameObject> heroCanvas;
  Handle<GameObject> horseCanvas;
  Handle<GameObject> pausePanel;
  Handle<GameObject> levelFailPanel;
  Handle<GameObject> gameOverPanel;
  Handle<GameObject> levelCompletePanel;
  Handle<GameObject> confirmPanel;
  Handle<GameObject> rateUsPanel;
  Handle<GameObject> enemyCounterPanel;
  Handle<GameObject> loadingPanel;
  Handle<GameObject> joystick;
  Handle<GameObject> radialBar;
  Handle<GameObject> loadingBar;
  Handle<GameObject> doubleBtn;
  Handle<Timer> time;
  Handle<LevelManager> lm;
  Handle<DialogScript> dialogScript;
  Handle<Text> rewardText;
  Handle<Text> rewardedCoinsText;
  Handle<Text> enemyCounter;
  Handle<GameObject> nextBtn;
  Handle<GameObject> skipBtn;
  Handle<AudioSource> BtnSound;
  bool updateCheck = true;
  Handle<GameObject> tutorial;
  Handle<Slider> chaseSlider;
  bool chaseTimer = false;
  float chaseMultipler = 0;

  // ---- mission outcome
  void LevelComplete();
  void GameOver();
  void nextLevel();
  // A lost chase: fails the mission unless it has been completed.
  void endScnee();
  bool missionComplete() const { return complete_; }
  bool missionFailed() const { return failed_; }
  bool missionOver() const { return complete_ || failed_; }
  // A completion under way (a fired kill rule, a reached goal): the mission is won and can no
  // longer be lost while its complete screen is pending.
  void beginCompletion();
  bool missionWon() const { return won_ || complete_; }

  // ---- panels
  void pauseGame();
  void resumeGame();
  void testing1();
  void toggleRatePanel(bool val);
  void RateUs();
  void toggleConfirmPanel(bool val);
  void toggleComplatePanel(bool val);

  // ---- leaving the scene
  void continueBtn();
  void restartGame();
  void restartGameWithAd();
  void toMainMenu();
  void toMainMenuWithAd();
  void gotoLevelSelection();
  void gotoVehicleSelection();
  void ShowAd();
  void ChangeScene();
  void levels();
  void characters();
  void game();

  // ---- rewarded videos
  void showConsoliRewardedAd(int currentReward);
  void testReward();
  void failure();

  // ---- rider controls
  void pointerDown();
  void pointerUp();
  void blockingCheck(bool val);
  void isStrafeActive(bool val);

  void logGameTime();
  // Puts the on-screen joystick's axes back to rest.
  void resetJoystick();
  // Bound to the rider's mounting and dismounting: swaps the control sets, unless the mission has
  // ended or the objective box is up (its dismissal picks them). A won mission's main canvas
  // stays hidden.
  void showRiderControls();
  // The riding controls in the saddle; the on-foot controls (and the main canvas when asked) on
  // foot, by the bool "Mount" of the rider's animator. The other set is hidden.
  void pickRiderControls(bool mainCanvasOnFoot);

  bool oneTimeCheckSet() const { return oneTimeCheck; }
  bool twoTimeCheckSet() const { return twoTimeCheck; }
  bool threeTimeCheckSet() const { return threeTimeCheck; }

  void onCreated() override;
  void onStart() override;
  void onUpdate() override;
  void onApplicationQuit() override;
  static void describe(TypeBuilder<GamePlayManager>& t);

 private:
  void releaseShootButtons();
  void playButtonSound();
  void completionSequence();
  void checkKillRules();
  void drainChaseMeter();
  void leaveWith(const char* loadOp, bool buttonSound);
  void loadAndHideMrec(const std::string& scene);

  bool oneTimeCheck = false;
  bool twoTimeCheck = false;
  bool threeTimeCheck = false;
  bool won_ = false;
  bool complete_ = false;
  bool failed_ = false;
  // The enemy counter's last text and the counts it shows.
  std::string shownCounter_;
  std::optional<std::pair<int, int>> shownCounts_;
  ProblemLog problems_;
};

}  // namespace sp
