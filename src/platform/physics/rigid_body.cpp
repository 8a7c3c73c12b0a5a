/*
 * Setters and pushes only store the request here and raise a flag; PhysicsWorld, a friend of the
 * class, passes them on in its next step. Enabling the component adds the body to that world and
 * disabling removes it.
 */
#include "platform/physics/rigid_body.h"

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/physics/physics_world.h"

namespace sp {

void RigidBody::setVelocity(const glm::vec3& v) {
  velocity_ = v;
  velocityDirty_ = true;
}

void RigidBody::setAngularVelocity(const glm::vec3& v) {
  angularVelocity_ = v;
  angularVelocityDirty_ = true;
}

// Calls before a step add up: (1,0,0) then (0,2,0) leaves (1,2,0) pending. A push while kinematic
// is dropped, not saved for later.
void RigidBody::addForce(const glm::vec3& force) {
  if (isKinematic) return;
  pendingForce_ += force;
  pushPending_ = true;
}

void RigidBody::addImpulse(const glm::vec3& impulse) {
  if (isKinematic) return;
  pendingImpulse_ += impulse;
  pushPending_ = true;
}

void RigidBody::onEnabled() {
  engine().system<PhysicsWorld>().addBody(*this);
}

void RigidBody::onDisabled() {
  engine().system<PhysicsWorld>().removeBody(*this);
}

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass);
  t.field("isKinematic", &RigidBody::isKinematic);
  t.field("freezeRotation", &RigidBody::freezeRotation);
  t.field("useGravity", &RigidBody::useGravity);
  t.field("drag", &RigidBody::drag);
  t.field("angularDrag", &RigidBody::angularDrag);
  // A property rather than a field, so a write goes through setVelocity and raises the dirty flag.
  t.property<glm::vec3>(
      "velocity", [](const RigidBody& b) { return b.velocity(); },
      [](RigidBody& b, const glm::vec3& v) { b.setVelocity(v); });
  t.op("setKinematic", &RigidBody::setKinematic);
}

namespace {
const AutoRegister<RigidBody> reg("RigidBody");
}  // namespace

}  // namespace sp
