#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <glm/geometric.hpp>

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"

namespace sp {

PhysicsWorld::Impl::~Impl() {
  for (auto& j : joints)
    if (j->constraint) world.removeConstraint(j->constraint.get());
  for (auto& b : bodies)
    if (b->body) world.removeRigidBody(b->body.get());
  for (auto& c : colliders)
    if (c->object) world.removeCollisionObject(c->object.get());
}

void PhysicsWorld::Impl::addBodyToWorld(BodyRec& rec) {
  const int group = rec.kinematic ? kGroupKinematic : kGroupDynamic;
  const int mask = rec.kinematic ? kMaskOthers : kMaskDynamic;
  world.addRigidBody(rec.body.get(), group, mask);
}

void PhysicsWorld::Impl::applyBodySettings(BodyRec& rec) {
  RigidBody& rb = *rec.rigidBody;
  btRigidBody& body = *rec.body;
  const bool kinematic = rb.isKinematic;
  if (kinematic != rec.kinematic) {
    world.removeRigidBody(&body);
    rec.kinematic = kinematic;
    if (kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    rec.partsDirty = true;  // mass properties
    addBodyToWorld(rec);
  }
  if (rec.partsDirty)
    rebuildShape(rec);
  else if (rb.mass != rec.mass)
    updateMass(rec);
  if (kinematic) return;
  body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
  body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
  if (rb.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
  if (rb.useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Impl::updateMass(BodyRec& rec) {
  btRigidBody& body = *rec.body;
  rec.mass = rec.rigidBody->mass;
  if (rec.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    const float mass = std::max(rec.rigidBody->mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (rec.parts.empty())
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    else
      rec.shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  body.updateInertiaTensor();
}

void PhysicsWorld::Impl::rebuildShape(BodyRec& rec) {
  std::unique_ptr<btCollisionShape> shape;
  if (rec.parts.empty()) {
    shape = std::make_unique<btEmptyShape>();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.parts.size()));
    for (ColliderRec* part : rec.parts) compound->addChildShape(part->childPose, part->shape.get());
    shape = std::move(compound);
  }
  if (btBroadphaseProxy* proxy = rec.body->getBroadphaseHandle())
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
  rec.body->setCollisionShape(shape.get());
  rec.shape = std::move(shape);
  rec.partsDirty = false;
  updateMass(rec);
  if (rec.body->getBroadphaseHandle()) world.updateSingleAabb(rec.body.get());
}

void PhysicsWorld::Impl::detach(ColliderRec& rec) {
  if (rec.object) {
    world.removeCollisionObject(rec.object.get());
    rec.object.reset();
  }
  if (rec.body) {
    std::erase(rec.body->parts, &rec);
    rec.body->partsDirty = true;
    rebuildShape(*rec.body);  // before the part's shape can go
    rec.body = nullptr;
  }
}

void PhysicsWorld::Impl::attachStandalone(ColliderRec& rec) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(rec.shape.get());
  object->setUserPointer(&rec);
  object->setWorldTransform(colliderPose(*rec.collider));
  if (rec.volume) {
    object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                              btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(object.get(), kGroupVolume, 0);
  } else {
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(object.get(), kGroupStatic, kMaskOthers);
  }
  rec.object = std::move(object);
}

btTransform PhysicsWorld::Impl::colliderPose(const Collider& c) {
  const Transform& t = c.transform();
  return btTransform(toBt(glm::normalize(t.rotation())), toBt(t.transformPoint(c.center)));
}

btTransform PhysicsWorld::Impl::partPose(const ColliderRec& rec, const BodyRec& body) const {
  return poseOf(body.rigidBody->transform()).inverse() * colliderPose(*rec.collider);
}

void PhysicsWorld::Impl::reconcile() {
  for (auto& rec : colliders) {
    Collider& c = *rec->collider;
    const ShapeKey key = keyOf(c);
    const bool volume = c.isTrigger;
    BodyRec* body = volume ? nullptr : findBody(c.attachedRigidBody());
    const bool reshape = !rec->shape || !(key == rec->key);
    if (reshape || volume != rec->volume || body != rec->body || (!rec->body && !rec->object)) {
      detach(*rec);
      if (reshape) {
        rec->key = key;
        rec->shape = makeShape(key);
        rec->shape->setUserPointer(rec.get());
      }
      rec->volume = volume;
      if (body) {
        rec->body = body;
        rec->childPose = partPose(*rec, *body);
        body->parts.push_back(rec.get());
        body->partsDirty = true;
      } else {
        attachStandalone(*rec);
      }
    }
  }
  for (auto& body : bodies) {
    applyBodySettings(*body);
    syncBodyPose(*body);
  }
  syncPoses();
}

void PhysicsWorld::Impl::syncBodyPose(BodyRec& rec) {
  const btTransform pose = poseOf(rec.rigidBody->transform());
  btRigidBody& body = *rec.body;
  if (rec.kinematic) {
    // The previous pose stays the interpolation pose, so the body moves (and pushes) smoothly.
    if (!samePose(pose, body.getWorldTransform())) {
      body.setWorldTransform(pose);
      world.updateSingleAabb(&body);
    }
  } else if (!samePose(pose, rec.written)) {
    // Moved by a script: the body jumps there.
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    world.updateSingleAabb(&body);
    rec.written = pose;
  }
}

void PhysicsWorld::Impl::syncPoses() {
  for (auto& rec : colliders) {
    if (rec->object) {
      const btTransform pose = colliderPose(*rec->collider);
      if (!samePose(pose, rec->object->getWorldTransform())) {
        rec->object->setWorldTransform(pose);
        world.updateSingleAabb(rec->object.get());
      }
    } else if (rec->body) {
      const btTransform pose = partPose(*rec, *rec->body);
      if (!samePose(pose, rec->childPose)) {
        rec->childPose = pose;
        if (auto* compound = dynamic_cast<btCompoundShape*>(rec->body->shape.get())) {
          const auto& parts = rec->body->parts;
          const auto index = std::find(parts.begin(), parts.end(), rec.get()) - parts.begin();
          compound->updateChildTransform(static_cast<int>(index), pose, true);
          rec->body->body->updateInertiaTensor();
          world.updateSingleAabb(rec->body->body.get());
        }
      }
    }
  }
}

void PhysicsWorld::Impl::connect(JointRec& rec) {
  if (rec.constraint || rec.joint->broken()) return;
  Joint& joint = *rec.joint;
  RigidBody* own = joint.getComponent<RigidBody>();
  BodyRec* a = own && own->isActiveAndEnabled() ? findBody(own) : nullptr;
  if (!a) {
    if (own)
      rec.problems.clear();  // there, but not active yet
    else
      rec.problems.error("Joint on \"{}\": no rigid body on its object", joint.gameObject().name());
    return;
  }
  BodyRec* b = nullptr;
  if (joint.connectedBody) {
    RigidBody* other = joint.connectedBody.get();
    b = other && other->isActiveAndEnabled() ? findBody(other) : nullptr;
    if (!b || b == a) return;
  }
  const btVector3 anchor = toBt(joint.transform().transformPoint(joint.anchor));
  const btVector3 pivotA = a->body->getWorldTransform().inverse() * anchor;
  if (b) {
    const btVector3 pivotB = b->body->getWorldTransform().inverse() * anchor;
    rec.constraint = std::make_unique<btPoint2PointConstraint>(*a->body, *b->body, pivotA, pivotB);
  } else {
    rec.constraint = std::make_unique<btPoint2PointConstraint>(*a->body, pivotA);
  }
  rec.constraint->setJointFeedback(&rec.feedback);
  rec.feedback = btJointFeedback();
  rec.a = a;
  rec.b = b;
  world.addConstraint(rec.constraint.get(), true);
}

void PhysicsWorld::Impl::disconnect(JointRec& rec) {
  if (!rec.constraint) return;
  world.removeConstraint(rec.constraint.get());
  rec.constraint.reset();
  rec.a = rec.b = nullptr;
}

std::vector<PhysicsWorld::Impl::ColliderRec*> PhysicsWorld::Impl::overlapsOf(ColliderRec& volume) {
  struct Collect : btCollisionWorld::ContactResultCallback {
    ColliderRec* self = nullptr;
    RigidBody* selfBody = nullptr;
    std::vector<ColliderRec*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return object != self->object.get();
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      if (point.getDistance() > 0) return 0;
      const btCollisionObjectWrapper* otherWrap =
          a->getCollisionObject() == self->object.get() ? b : a;
      auto* other = static_cast<ColliderRec*>(otherWrap->getCollisionShape()->getUserPointer());
      if (!other || other == self || other->volume) return 0;
      if (&other->collider->gameObject() == &self->collider->gameObject()) return 0;
      if (selfBody && other->body && other->body->rigidBody == selfBody) return 0;
      if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
      return 0;
    }
  } collect;
  collect.self = &volume;
  collect.selfBody = volume.collider->attachedRigidBody();
  world.contactTest(volume.object.get(), collect);
  return collect.found;
}

}  // namespace sp
