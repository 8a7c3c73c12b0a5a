#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;

// A loading indicator's settings; it has no behaviour of its own.
class RadialLoadingBar : public Component {
 public:
  Handle<GameObject> loadingBar;
  float currentAmount = 0;
  float speed = 0;

  static void describe(TypeBuilder<RadialLoadingBar>& t);
};

}  // namespace sp
