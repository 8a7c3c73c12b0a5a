#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;
class AudioSource;
class Text;

// The mount selection screen: browse the three mounts, see which are locked and what they
// cost, unlock them with coins, earn coins with a rewarded video, and confirm a mount.
class CharacterSelection : public Component {
 public:
  static constexpr int kSecondMountPrice = 3000;
  static constexpr int kThirdMountPrice = 8000;
  static constexpr int kVideoReward = 200;
  static constexpr float kLoadDelay = 3.0f;
  static constexpr const char* kCoinOffer =
      "Are you sure you want to watch Video AD to get 200 Coins !!";
  static constexpr const char* kNoVideo =
      "No video is available right now. Please try again later.";

  Handle<AudioSource> btnSound;
  Handle<GameObject> cars;
  std::vector<Handle<GameObject>> characters;
  Handle<GameObject> lockImg;
  Handle<GameObject> dialog;
  Handle<Text> dialogTxt;
  Handle<GameObject> selectBtn;
  Handle<GameObject> unlockBtn;
  Handle<GameObject> storeDialog;
  Handle<GameObject> followCamera;
  int currentCharacter = 0;
  Handle<Text> priceLabelText;
  Handle<Text> currencyCount;
  Handle<GameObject> CongratulationsPanel;
  Handle<GameObject> loading;

  void nextCar();
  void prevCar();
  void UnlockCars();
  void toggleCongrats(bool show);
  void freeCoins();
  void storeDeactive();
  void lockOnOpen();
  void toModeSelection();
  void toLevelSelection();
  void levels();
  void toMainMenu();
  // The coin dialog's confirm button: a rewarded video that pays kVideoReward coins once it has
  // been watched to the end.
  void watchVideo();

  void onStart() override;
  void onUpdate() override;
  static void describe(TypeBuilder<CharacterSelection>& t);

 private:
  struct Mount {
    int price;
    const char* priceLabel;
    const std::string* key;  // the unlock key's name in GameConstants
  };
  // Price and unlock key of mount n (2 or 3); nullptr for the first mount and unknown ones.
  static const Mount* lockedMount(int n);

  void browse(int step);  // +1 next, -1 previous
  void showMount(int n);
  void showAvailable();
  void showLocked(const Mount& mount);
  bool unlocked(const Mount& mount) const;
  void unlock(const Mount& mount);
  void videoWatched();
  void videoUnavailable();

  ProblemLog problems_;
};

}  // namespace sp
