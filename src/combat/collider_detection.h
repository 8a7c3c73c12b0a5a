#pragma once

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// The fellow-alert receiver on every enemy's object: an alerted fellow sets `fellowEnemies` and
// calls fellowEnemyCalled(), which alerts the enemy of the kind this object's tag names.
class ColliderDetection : public Component {
 public:
  bool fellowEnemies = false;

  void fellowEnemyCalled();
  static void describe(TypeBuilder<ColliderDetection>& t);
};

}  // namespace sp
