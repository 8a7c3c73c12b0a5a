#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;
class GamePlayManager;
class Slider;

// A simple enemy whose health bar, once empty, plays its death and counts one kill.
class ArrowScript : public Component {
 public:
  Handle<GamePlayManager> gpm;
  Handle<Slider> HealthBar;

  void setHealthCheck();
  bool counted() const { return oneTimeCheck; }

  static void describe(TypeBuilder<ArrowScript>& t);

 private:
  bool oneTimeCheck = false;
};

}  // namespace sp
