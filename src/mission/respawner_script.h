#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;
class GamePlayManager;

// Puts a new enemy into the world at a spawn point drawn once among its points.
class respawnerScript : public Component {
 public:
  Handle<GamePlayManager> gpm;
  std::string submarineEnemy;  // object template of the enemy
  int num = 0;
  std::vector<Handle<GameObject>> startPoint;

  void respawn();

  void onStart() override;
  static void describe(TypeBuilder<respawnerScript>& t);
};

}  // namespace sp
