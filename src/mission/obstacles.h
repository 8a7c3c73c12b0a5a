#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;
class GamePlayManager;

// A volume that fails the mission ("Water") or stops the path-moving object that carries it when
// the player catches it ("dialog"); the scene may also call its completion.
class Obstacles : public Component {
 public:
  Handle<GamePlayManager> gpm;

  void LevelFail();
  void Complete();
  bool stopped() const { return oneTimeCheck; }

  void onTriggerEnter(Collider& other) override;
  static void describe(TypeBuilder<Obstacles>& t);

 private:
  bool oneTimeCheck = false;
};

}  // namespace sp
