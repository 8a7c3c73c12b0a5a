#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;

// A vehicle on a path that halts while the player, a scripted mover ("robot") or a halted
// vehicle is inside its sensing volume, and drives on a few seconds after they leave.
class Traffic : public Component {
 public:
  bool isStopped = false;
  Handle<GameObject> otherObj;

  // Drives on when the object last recorded no longer holds the vehicle.
  void resumeMove();

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  static void describe(TypeBuilder<Traffic>& t);

 private:
  // The Traffic of a vehicle that touches this one, or nothing (reported) when it lacks one.
  Traffic* vehicleOf(GameObject& other);
  bool counts(GameObject& other, bool halted);
  void stopMove(GameObject& other);
  void driveOn();

  ProblemLog report_;
};

}  // namespace sp
