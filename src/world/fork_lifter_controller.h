#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;
class Slider;

// A fork lifter that tilts about its own X axis by `liftValue` degrees each frame while its hold
// control is pressed; the slider sets the amount.
class ForkLifterController : public Component {
 public:
  Handle<Slider> forkSlider;
  float liftValue = 0;

  void liftMove();
  void pointerDown();
  void pointerUp();

  void onUpdate() override;
  static void describe(TypeBuilder<ForkLifterController>& t);

 private:
  ProblemLog report_;
};

}  // namespace sp
