/*
 * Ties colliders to the physics world: enabling one adds it, disabling one removes it, and a
 * refresh while enabled asks the world to read it again. The describe functions list the editable
 * fields, and the registrations make the three shapes known by name.
 */
#include "platform/physics/collider.h"

#include "platform/engine/engine.h"
#include "platform/engine/field_checks.h"
#include "platform/engine/registration.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sp {

// Bodies that are inactive or disabled are passed over and the climb goes on, so the result can
// change when a body is switched on or off, not only when the object gets a new parent.
RigidBody* Collider::attachedRigidBody() const {
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    for (RigidBody* body : o->getComponents<RigidBody>())
      if (body->isActiveAndEnabled()) return body;
  return nullptr;
}

void Collider::refresh() {
  if (isActiveAndEnabled()) engine().system<PhysicsWorld>().refreshCollider(*this);
}

void Collider::onEnabled() {
  engine().system<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisabled() {
  engine().system<PhysicsWorld>().removeCollider(*this);
}

// The template body lives in this source file, so only the describe functions here can instantiate
// it.
template <class T>
void Collider::describeCollider(TypeBuilder<T>& t) {
  t.field("isTrigger", &Collider::isTrigger);
  t.field("center", &Collider::center);
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  describeCollider(t);
  t.field("size", &BoxCollider::size, NotNegative{});
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  describeCollider(t);
  t.field("radius", &SphereCollider::radius, NotNegative{});
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  describeCollider(t);
  t.field("radius", &CapsuleCollider::radius, NotNegative{});
  t.field("height", &CapsuleCollider::height, NotNegative{});
  t.field("direction", &CapsuleCollider::direction, EnumUpTo<CapsuleAxis>{CapsuleAxis::Z});
}

namespace {
const AutoRegister<BoxCollider> regBox("BoxCollider");
const AutoRegister<SphereCollider> regSphere("SphereCollider");
const AutoRegister<CapsuleCollider> regCapsule("CapsuleCollider");
}  // namespace

}  // namespace sp
