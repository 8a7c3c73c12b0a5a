#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;
class GamePlayManager;

// A land mine: the player's touch sets off its explosion, and the mine is gone 2 s later.
class MineScript : public Component {
 public:
  static constexpr float kRemoveDelay = 2.0f;

  Handle<GamePlayManager> gpm;
  Handle<GameObject> explotion;
  int damage = 0;

  void onTriggerEnter(Collider& other) override;
  static void describe(TypeBuilder<MineScript>& t);
};

}  // namespace sp
