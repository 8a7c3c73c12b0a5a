#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;
class GamePlayManager;
class Text;

// Turns the shared gameplay scene into one mission: the rider of the chosen mount, the mission's
// root, its numbers, its heads-up elements and its start points.
class LevelManager : public Component {
 public:
  static constexpr int kMissionCount = 12;

  int level = 1;
  int character = 1;
  int mode = 1;
  int enemiesPerLevel = 1;
  int coinsBaseValue = 500;
  bool testMode = false;
  Handle<GamePlayManager> gpm;
  Handle<GameObject> horse;
  Handle<GameObject> snowfallCam;
  Handle<GameObject> trafficObj;
  Handle<Text> chaseSliderText;
  std::vector<Handle<GameObject>> levels;
  std::vector<Handle<GameObject>> startingPoints;
  std::vector<Handle<GameObject>> startingPointsHorse;
  std::vector<Handle<GameObject>> HeroMain;
  std::vector<Handle<GameObject>> mainCanvas;
  std::vector<Handle<GameObject>> mainCam;
  std::vector<Handle<GameObject>> ObjectionToHandle;
  std::vector<Handle<GameObject>> shootBtnState;

  void loadPlayer();
  void loadLevel();
  void ObjectiveEnabled();

  void onCreated() override;
  void onStart() override;
  static void describe(TypeBuilder<LevelManager>& t);
};

}  // namespace sp
