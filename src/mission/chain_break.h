#pragma once

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// Fails the mission when a joint on its object (a chain link) breaks.
class ChainBreak : public Component {
 public:
  void onJointBreak(float force) override;
  static void describe(TypeBuilder<ChainBreak>& t);
};

}  // namespace sp
