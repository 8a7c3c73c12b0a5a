#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;
class AudioSource;
class Text;

// The main menu: first-run keys, the coin balance, the way on to mount selection, the store
// pages, the exit dialog and whether the intro cutscene plays.
class MainMenu : public Component {
 public:
  static constexpr float kStepDelay = 1.5f;  // two steps to leave for mount selection
  static constexpr float kCutsceneMusicVolume = 0.15f;

  Handle<AudioSource> btnSound;
  Handle<GameObject> exitPanel;
  Handle<GameObject> loading;
  Handle<Text> cash;
  Handle<GameObject> cutScene;
  Handle<GameObject> canvas;
  Handle<GameObject> cam;
  Handle<GameObject> privacyPanel;
  Handle<GameObject> DailyRewardPanel;

  void cutsceneStart();
  void toVehicleSelection();
  void showAd();
  void changeScene();
  void RateUs();
  void MoreApps();
  void Marketing();
  void toggleExitScreen(bool show);
  void YesExit();
  void NoResumePlay();

  void onStart() override;
  void onUpdate() override;
  static void describe(TypeBuilder<MainMenu>& t);

 private:
  ProblemLog problems_;
};

}  // namespace sp
