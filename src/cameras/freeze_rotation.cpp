/*
 * Sets the freeze flag on the object's rigid body and leaves an object without one alone.
 */
#include "cameras/freeze_rotation.h"

#include "platform/engine/game_object.h"
#include "platform/physics/rigid_body.h"

namespace sp {

void freezeRotation(GameObject& object) {
  if (auto* body = object.getComponent<RigidBody>()) body->freezeRotation = true;
}

}  // namespace sp
