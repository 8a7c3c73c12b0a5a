#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;

// The intro cutscene: soldiers walk, halt and fire on cue from its animation, and it ends after
// 33 seconds or when the player skips it.
class MainMenuCutscene : public Component {
 public:
  static constexpr float kLength = 33.0f;
  static constexpr float kWalkerShotDelay = 0.3f;
  static constexpr float kShooterShotDelay = 0.5f;

  std::vector<Handle<GameObject>> soliders;
  std::vector<Handle<GameObject>> solidersWalk;  // footsteps, one per entry of soliders
  std::vector<Handle<GameObject>> muzzleFireObj;
  std::vector<Handle<GameObject>> solidersShoot;
  std::vector<Handle<GameObject>> objToStart;
  std::vector<Handle<GameObject>> oneTimeStartObj;

  void stopSoldiers();
  void shootSoldiers();
  void stopCutscene();
  void skipVideo();

  void onStart() override;
  static void describe(TypeBuilder<MainMenuCutscene>& t);

 private:
  void showAll(const std::vector<Handle<GameObject>>& objects, const char* field);
};

}  // namespace sp
