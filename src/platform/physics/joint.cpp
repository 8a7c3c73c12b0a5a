/*
 * Adds a joint to the physics world while it is enabled and registers its editable fields.
 */
#include "platform/physics/joint.h"

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sp {

void Joint::onEnabled() {
  // Once broken, a joint stays out of the world even if it is disabled and enabled again.
  if (!broken_) engine().system<PhysicsWorld>().addJoint(*this);
}

void Joint::onDisabled() {
  engine().system<PhysicsWorld>().removeJoint(*this);
}

void Joint::describe(TypeBuilder<Joint>& t) {
  t.field("connectedBody", &Joint::connectedBody);
  t.field("anchor", &Joint::anchor);
  t.field("breakForce", &Joint::breakForce);
}

namespace {
const AutoRegister<Joint> reg("Joint");
}  // namespace

}  // namespace sp
