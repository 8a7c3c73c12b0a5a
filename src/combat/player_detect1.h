#pragma once

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// A trigger volume on an enemy (or on a child of it with the same tag): the player coming into it
// alerts that enemy, on every entry.
class PlayerDetect1 : public Component {
 public:
  void onTriggerEnter(Collider& other) override;
  static void describe(TypeBuilder<PlayerDetect1>& t);
};

}  // namespace sp
