#pragma once

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// The analytics SDK's own scene object: it lives across scene loads, and a second one created in
// the same process removes itself, so there is never more than one.
class AnalyticsController : public Component {
 public:
  void onCreated() override;
  static void describe(TypeBuilder<AnalyticsController>& t);
};

}  // namespace sp
