#pragma once

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// Keeps a vehicle level: pitch and roll are removed every frame, its heading stays.
class StraightTraffic : public Component {
 public:
  void onUpdate() override;
  static void describe(TypeBuilder<StraightTraffic>& t);
};

// Keeps a tram level and on its fixed heading of 90 degrees, whatever its path turns it to.
class StraightTram : public Component {
 public:
  void onUpdate() override;
  static void describe(TypeBuilder<StraightTram>& t);
};

}  // namespace sp
