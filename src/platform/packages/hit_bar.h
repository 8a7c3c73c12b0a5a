#pragma once

#include "platform/engine/component.h"
#include "platform/packages/hit_receiver.h"

namespace sp {

template <class T>
class TypeBuilder;
class Slider;

// A target that shows the rider's shots on a bar: each hit lowers `bar` by the damage (the slider
// keeps its range; its change bindings tell whoever watches it).
class HitBar : public Component, public HitReceiver {
 public:
  Handle<Slider> bar;

  void onHit(int damage) override;
  static void describe(TypeBuilder<HitBar>& t);
};

}  // namespace sp
