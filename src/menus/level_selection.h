#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace sp {

template <class T>
class TypeBuilder;
class AudioSource;
class Slider;
class Text;
struct LoadOperation;

// The mission grid: unlocked missions start the gameplay scene behind a loading overlay whose
// slider follows the background load.
class LevelSelection : public Component {
 public:
  static constexpr float kAdDelay = 1.5f;
  static constexpr float kLoadDelay = 3.0f;
  static constexpr float kLockedMessageTime = 2.0f;

  Handle<AudioSource> btnSound;
  Handle<GameObject> loading;
  std::vector<Handle<GameObject>> locks;  // entry i covers mission i + 1
  Handle<Slider> loadslider;
  // Says which mission to complete first when a locked one is pressed (optional).
  Handle<Text> lockedMessage;

  void selectLevel(int num);
  // True when mission num may start (and its loading has begun).
  bool checkIfLocked(int num);
  void LoadScreen();
  void ad();
  void game();
  void toGamePlay();
  void toVehicleSelection();
  void toMainMenu();
  void hideLockedMessage();

  bool missionLoading() const { return loadScreenShown_; }

  void onStart() override;
  static void describe(TypeBuilder<LevelSelection>& t);

 private:
  Routine loadGamePlay();
  void showLockedMessage(int num);

  std::shared_ptr<LoadOperation> async;
  bool loadScreenShown_ = false;
};

}  // namespace sp
