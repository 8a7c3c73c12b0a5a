#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;

// Keeps its object turned toward the target (the direction arrows of a mission).
class MyLookAt : public Component {
 public:
  Handle<GameObject> target;

  void onUpdate() override;
  static void describe(TypeBuilder<MyLookAt>& t);
};

}  // namespace sp
