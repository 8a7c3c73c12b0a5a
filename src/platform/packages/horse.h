#pragma once

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;
class RiderController;

// The rideable horse. Mounted, the rider sits on `seat` (the horse itself when empty) and the
// rider's motor drives the horse at `speed`.
class Horse : public Component {
 public:
  float speed = 10.0f;
  Handle<GameObject> seat;

  GameObject& seatObject() const;
  RiderController* rider() const;

  static void describe(TypeBuilder<Horse>& t);

 private:
  friend class RiderController;
  Handle<RiderController> rider_;
};

}  // namespace sp
