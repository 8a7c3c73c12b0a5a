#pragma once

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// A diagnostic: logs when its object is shown or hidden.
class MyTest : public Component {
 public:
  void onEnabled() override;
  void onDisabled() override;
  static void describe(TypeBuilder<MyTest>& t);
};

}  // namespace sp
