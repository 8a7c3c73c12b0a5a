#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;
class AudioSource;
class Image;

// The mode screen: Levels leads to the mission grid, Endless (open from five unlocked missions)
// starts the gameplay scene at once.
class ModeSelection : public Component {
 public:
  static constexpr int kLevelsMode = 1;
  static constexpr int kEndlessMode = 2;
  static constexpr int kEndlessAfter = 4;  // open once more missions than this are unlocked

  Handle<AudioSource> btnSound;
  Handle<GameObject> loading;
  Handle<Image> pressed;
  Handle<Image> realsed;
  Handle<GameObject> levelModePress;
  Handle<GameObject> endlesMode;
  Handle<GameObject> gameplayBtn;
  Handle<GameObject> levelSelectionBtn;
  Handle<GameObject> lockOnEndless;

  void levelsMode();
  void EndlessMode();
  void deselect();
  void dialogBox();
  void toLevelSelection();
  void toGamePlay();
  void toVehicleSelection();

  int mode() const { return currentMode; }

  void onStart() override;
  static void describe(TypeBuilder<ModeSelection>& t);

 private:
  void chooseMode(int mode);

  int currentMode = kLevelsMode;
};

}  // namespace sp
