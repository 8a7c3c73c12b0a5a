#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;

// Follows behind and above its target, easing its turn and height toward the target's.
class SmoothFollowCamera : public Component {
 public:
  Handle<GameObject> target;
  float distance = 10;
  float height = 5;
  float heightDamping = 2;
  float rotationDamping = 3;

  void onLateUpdate() override;
  static void describe(TypeBuilder<SmoothFollowCamera>& t);
};

}  // namespace sp
