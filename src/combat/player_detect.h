#pragma once

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// The player's aiming ray: while it rests on a crouching or position-changing soldier it presses
// the shoot button "RT", so the rider's weapon fires by itself.
class PlayerDetect : public Component {
 public:
  float Range = 50;

  void onUpdate() override;
  static void describe(TypeBuilder<PlayerDetect>& t);
};

}  // namespace sp
