#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// Keeps a vehicle level: pitch and roll are removed every frame, its heading stays.
class StraightTraffic : public Component {
 public:
  void onUpdate() override;
  static void describe(TypeBuilder<StraightTraffic>& t);

 private:
  // The heading read from the last turn found, and the turn it was levelled to, so that a
  // vehicle nobody turned since is not worked out again.
  bool known_ = false;
  glm::quat from_{1, 0, 0, 0};
  glm::quat levelled_{1, 0, 0, 0};
  float yaw_ = 0;
};

// Keeps a tram level and on its fixed heading of 90 degrees, whatever its path turns it to.
class StraightTram : public Component {
 public:
  void onUpdate() override;
  static void describe(TypeBuilder<StraightTram>& t);
};

}  // namespace sp
