#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/engine/log.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"

namespace sp {
namespace {

constexpr std::size_t kMaxDebugLines = 1024;
constexpr float kMaxRayLength = 1e6f;
constexpr float kMinMass = 1e-3f;

// Broadphase groups. Volumes take part in no pairs of the simulation; they are queried.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupVolume = btBroadphaseProxy::SensorTrigger;
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupKinematic;
constexpr int kMaskOthers = kGroupDynamic;

// The components that hear about a collider's contacts: those of its object and, when the collider
// moves with a rigid body on another object, those of the body's object.
std::vector<Handle<Component>> listenersOf(Collider& collider, RigidBody* body) {
  std::vector<Handle<Component>> out;
  auto addFrom = [&out](GameObject& object) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    for (const auto& c : object.components())
      if (c->isActiveAndEnabled()) out.push_back(Handle<Component>(c.get()));
  };
  addFrom(collider.gameObject());
  if (body && &body->gameObject() != &collider.gameObject()) addFrom(body->gameObject());
  return out;
}

}  // namespace

struct PhysicsWorld::Impl {
  struct BodyRec;

  struct ColliderRec {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    BodyRec* body = nullptr;                    // a solid part of this body's compound
    std::unique_ptr<btCollisionObject> object;  // standalone: static solid or volume
    bool volume = false;
    btTransform childPose = btTransform::getIdentity();  // within the body
  };

  struct BodyRec {
    RigidBody* rigidBody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;  // compound of the parts, or empty
    std::vector<ColliderRec*> parts;
    bool partsDirty = true;
    bool kinematic = false;
    float mass = -1;                                   // the mass the body was given
    btTransform written = btTransform::getIdentity();  // the pose last given to the object
  };

  struct JointRec {
    Joint* joint = nullptr;
    std::unique_ptr<btPoint2PointConstraint> constraint;
    btJointFeedback feedback;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    bool warned = false;
  };

  struct Pair {
    Handle<Component> volume;  // Collider handles
    Handle<Component> other;
    bool forced = false;  // entered by a script; only a script or removal ends it
    bool seen = false;    // overlapping in this step's query
    bool fresh = false;   // entered in this step
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // (volume serial, other serial)

  struct Event {
    Contact moment;
    PairKey key;
    Handle<Component> volume;
    Handle<Component> other;
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::unordered_map<const Collider*, ColliderRec*> colliderIndex;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::unordered_map<const RigidBody*, BodyRec*> bodyIndex;
  std::vector<std::unique_ptr<JointRec>> joints;
  std::map<PairKey, Pair> pairs;

  ~Impl() {
    for (auto& j : joints)
      if (j->constraint) world.removeConstraint(j->constraint.get());
    for (auto& b : bodies)
      if (b->body) world.removeRigidBody(b->body.get());
    for (auto& c : colliders)
      if (c->object) world.removeCollisionObject(c->object.get());
  }

  ColliderRec* findCollider(const Collider* c) const {
    auto it = colliderIndex.find(c);
    return it == colliderIndex.end() ? nullptr : it->second;
  }
  BodyRec* findBody(const RigidBody* b) const {
    auto it = bodyIndex.find(b);
    return it == bodyIndex.end() ? nullptr : it->second;
  }

  // ---- bodies

  void addBodyToWorld(BodyRec& rec) {
    const int group = rec.kinematic ? kGroupKinematic : kGroupDynamic;
    const int mask = rec.kinematic ? kMaskOthers : kMaskDynamic;
    world.addRigidBody(rec.body.get(), group, mask);
  }

  void applyBodySettings(BodyRec& rec) {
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

  void updateMass(BodyRec& rec) {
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

  // Gives the body a new compound of its current parts (shape swaps clean the cached pairs).
  void rebuildShape(BodyRec& rec) {
    std::unique_ptr<btCollisionShape> shape;
    if (rec.parts.empty()) {
      shape = std::make_unique<btEmptyShape>();
    } else {
      auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.parts.size()));
      for (ColliderRec* part : rec.parts)
        compound->addChildShape(part->childPose, part->shape.get());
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

  // ---- colliders

  void detach(ColliderRec& rec) {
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

  void attachStandalone(ColliderRec& rec) {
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

  static btTransform colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(toBt(glm::normalize(t.rotation())), toBt(t.transformPoint(c.center)));
  }

  btTransform partPose(const ColliderRec& rec, const BodyRec& body) const {
    return poseOf(body.rigidBody->transform()).inverse() * colliderPose(*rec.collider);
  }

  // Brings every record in line with its component: shape, trigger flag, rigid body it moves
  // with, and pose.
  void reconcile() {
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

  void syncBodyPose(BodyRec& rec) {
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

  void syncPoses() {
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

  // ---- joints

  void connect(JointRec& rec) {
    if (rec.constraint || rec.joint->broken()) return;
    Joint& joint = *rec.joint;
    RigidBody* own = joint.getComponent<RigidBody>();
    BodyRec* a = own && own->isActiveAndEnabled() ? findBody(own) : nullptr;
    if (!a) {
      if (!own && !rec.warned)
        logError("Joint on \"{}\": no rigid body on its object", joint.gameObject().name());
      rec.warned = !own;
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
      rec.constraint =
          std::make_unique<btPoint2PointConstraint>(*a->body, *b->body, pivotA, pivotB);
    } else {
      rec.constraint = std::make_unique<btPoint2PointConstraint>(*a->body, pivotA);
    }
    rec.constraint->setJointFeedback(&rec.feedback);
    rec.feedback = btJointFeedback();
    rec.a = a;
    rec.b = b;
    world.addConstraint(rec.constraint.get(), true);
  }

  void disconnect(JointRec& rec) {
    if (!rec.constraint) return;
    world.removeConstraint(rec.constraint.get());
    rec.constraint.reset();
    rec.a = rec.b = nullptr;
  }

  // ---- trigger volumes

  // The solid colliders overlapping a volume now (never parts of the volume's own body or object).
  std::vector<ColliderRec*> overlapsOf(ColliderRec& volume) {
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
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(toBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
  gravity_ = gravity;
  impl_->world.setGravity(toBt(gravity));
  for (auto& body : impl_->bodies)
    if (!body->kinematic && body->rigidBody->useGravity) body->body->setGravity(toBt(gravity));
}

// ---- registration by the components

void PhysicsWorld::addCollider(Collider& collider) {
  if (impl_->findCollider(&collider)) return;
  auto rec = std::make_unique<Impl::ColliderRec>();
  rec->collider = &collider;
  rec->serial = collider.serial();
  impl_->colliderIndex[&collider] = rec.get();
  impl_->colliders.push_back(std::move(rec));
}

void PhysicsWorld::removeCollider(Collider& collider) {
  Impl::ColliderRec* rec = impl_->findCollider(&collider);
  if (!rec) return;
  impl_->detach(*rec);
  impl_->colliderIndex.erase(&collider);
  std::erase_if(impl_->colliders, [rec](const auto& r) { return r.get() == rec; });
  // Everything it was in contact with hears it leave.
  std::vector<Impl::Event> exits;
  for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();) {
    if (it->second.volume.get() == &collider || it->second.other.get() == &collider) {
      exits.push_back({Contact::Exit, it->first, it->second.volume, it->second.other});
      it = impl_->pairs.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& e : exits) deliver(e.volume, e.other, Contact::Exit);
}

void PhysicsWorld::addBody(RigidBody& body) {
  if (impl_->findBody(&body)) return;
  auto rec = std::make_unique<Impl::BodyRec>();
  rec->rigidBody = &body;
  rec->kinematic = body.isKinematic;
  rec->shape = std::make_unique<btEmptyShape>();
  const btTransform pose = poseOf(body.transform());
  btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass, kMinMass), nullptr,
                                                rec->shape.get(), btVector3(0.1f, 0.1f, 0.1f));
  info.m_startWorldTransform = pose;
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setActivationState(DISABLE_DEACTIVATION);
  rec->body->setUserPointer(rec.get());
  if (rec->kinematic)
    rec->body->setCollisionFlags(rec->body->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
  rec->written = pose;
  impl_->addBodyToWorld(*rec);
  impl_->bodyIndex[&body] = rec.get();
  Impl::BodyRec* raw = rec.get();
  impl_->bodies.push_back(std::move(rec));
  // Its colliders join its compound at the next reconcile.
  raw->partsDirty = true;
}

void PhysicsWorld::removeBody(RigidBody& body) {
  Impl::BodyRec* rec = impl_->findBody(&body);
  if (!rec) return;
  for (auto& joint : impl_->joints)
    if (joint->a == rec || joint->b == rec) impl_->disconnect(*joint);
  // Its parts become static scenery (or join another body) at the next reconcile.
  for (Impl::ColliderRec* part : std::vector<Impl::ColliderRec*>(rec->parts)) {
    part->body = nullptr;
    part->childPose = btTransform::getIdentity();
  }
  rec->parts.clear();
  impl_->world.removeRigidBody(rec->body.get());
  impl_->bodyIndex.erase(&body);
  std::erase_if(impl_->bodies, [rec](const auto& r) { return r.get() == rec; });
}

void PhysicsWorld::addJoint(Joint& joint) {
  for (const auto& j : impl_->joints)
    if (j->joint == &joint) return;
  auto rec = std::make_unique<Impl::JointRec>();
  rec->joint = &joint;
  impl_->joints.push_back(std::move(rec));
}

void PhysicsWorld::removeJoint(Joint& joint) {
  for (auto& j : impl_->joints)
    if (j->joint == &joint) impl_->disconnect(*j);
  std::erase_if(impl_->joints, [&joint](const auto& j) { return j->joint == &joint; });
}

void PhysicsWorld::componentRemoved(Component& component) {
  // Normally gone already (disabled first); this covers the engine shutting down.
  if (auto* c = dynamic_cast<Collider*>(&component)) {
    if (Impl::ColliderRec* rec = impl_->findCollider(c)) {
      impl_->detach(*rec);
      impl_->colliderIndex.erase(c);
      std::erase_if(impl_->colliders, [rec](const auto& r) { return r.get() == rec; });
    }
    std::erase_if(impl_->pairs, [c](const auto& p) {
      return p.second.volume.get() == c || p.second.other.get() == c;
    });
  } else if (auto* b = dynamic_cast<RigidBody*>(&component)) {
    removeBody(*b);
  } else if (auto* j = dynamic_cast<Joint*>(&component)) {
    removeJoint(*j);
  }
}

// ---- the step

void PhysicsWorld::physicsStep(float step) {
  Impl& w = *impl_;
  w.reconcile();
  for (auto& j : w.joints) w.connect(*j);

  for (auto& rec : w.bodies) {
    RigidBody& rb = *rec->rigidBody;
    btRigidBody& body = *rec->body;
    if (rec->kinematic) {
      rb.pendingForce_ = rb.pendingImpulse_ = glm::vec3(0.0f);
      rb.velocityDirty_ = rb.angularVelocityDirty_ = false;
      continue;
    }
    if (rb.velocityDirty_) body.setLinearVelocity(toBt(rb.velocity_));
    if (rb.angularVelocityDirty_ && !rb.freezeRotation)
      body.setAngularVelocity(toBt(rb.angularVelocity_));
    rb.velocityDirty_ = rb.angularVelocityDirty_ = false;
    if (rb.pendingForce_ != glm::vec3(0.0f)) body.applyCentralForce(toBt(rb.pendingForce_));
    if (rb.pendingImpulse_ != glm::vec3(0.0f)) body.applyCentralImpulse(toBt(rb.pendingImpulse_));
    rb.pendingForce_ = rb.pendingImpulse_ = glm::vec3(0.0f);
  }

  w.world.stepSimulation(step, 0);

  for (auto& rec : w.bodies) {
    if (rec->kinematic) continue;
    RigidBody& rb = *rec->rigidBody;
    const btTransform& pose = rec->body->getWorldTransform();
    rb.transform().setPosition(toGlm(pose.getOrigin()));
    rb.transform().setRotation(toGlm(pose.getRotation()));
    rec->written = poseOf(rb.transform());
    rb.velocity_ = toGlm(rec->body->getLinearVelocity());
    rb.angularVelocity_ = toGlm(rec->body->getAngularVelocity());
  }
  w.syncPoses();

  breakJoints();
  reportTriggers();
}

void PhysicsWorld::breakJoints() {
  Impl& w = *impl_;
  std::vector<std::pair<Handle<Component>, float>> broken;
  for (auto& rec : w.joints) {
    if (!rec->constraint) continue;
    const float force = rec->feedback.m_appliedForceBodyA.length();
    if (!(force > rec->joint->breakForce)) continue;
    rec->joint->broken_ = true;
    w.disconnect(*rec);
    broken.emplace_back(Handle<Component>(rec->joint), force);
  }
  for (const auto& [handle, force] : broken) {
    auto* joint = static_cast<Joint*>(handle.get());
    if (!joint || joint->destroyed()) continue;
    std::vector<Handle<Component>> listeners;
    for (const auto& c : joint->gameObject().components())
      if (c->isActiveAndEnabled()) listeners.push_back(Handle<Component>(c.get()));
    for (const auto& l : listeners)
      if (Component* c = l.get(); c && c->isActiveAndEnabled()) c->onJointBreak(force);
    engine_.destroy(*joint);
  }
}

void PhysicsWorld::reportTriggers() {
  Impl& w = *impl_;
  for (auto& [key, pair] : w.pairs) pair.seen = pair.fresh = false;
  std::vector<Impl::Event> events;
  for (auto& rec : w.colliders) {
    if (!rec->volume || !rec->object) continue;
    for (Impl::ColliderRec* other : w.overlapsOf(*rec)) {
      const Impl::PairKey key{rec->serial, other->serial};
      auto [it, inserted] = w.pairs.try_emplace(key);
      it->second.seen = true;
      if (inserted) {
        it->second.fresh = true;
        it->second.volume = Handle<Component>(rec->collider);
        it->second.other = Handle<Component>(other->collider);
        events.push_back({Contact::Enter, key, it->second.volume, it->second.other});
      }
    }
  }
  std::vector<Impl::Event> exits, stays;
  for (auto it = w.pairs.begin(); it != w.pairs.end();) {
    if (!it->second.seen && !it->second.forced) {
      exits.push_back({Contact::Exit, it->first, it->second.volume, it->second.other});
      it = w.pairs.erase(it);
      continue;
    }
    if (!it->second.fresh)
      stays.push_back({Contact::Stay, it->first, it->second.volume, it->second.other});
    ++it;
  }
  // Leaves first, so that a volume starts afresh before anything new comes in.
  for (const auto& e : exits) deliver(e.volume, e.other, e.moment);
  for (const auto& e : events)
    if (w.pairs.count(e.key)) deliver(e.volume, e.other, e.moment);
  for (const auto& e : stays)
    if (w.pairs.count(e.key)) deliver(e.volume, e.other, e.moment);
}

void PhysicsWorld::deliver(const Handle<Component>& volumeHandle,
                           const Handle<Component>& otherHandle, Contact moment) {
  auto* volume = dynamic_cast<Collider*>(volumeHandle.get());
  auto* other = dynamic_cast<Collider*>(otherHandle.get());
  if (!volume || !other) return;
  auto call = [moment](Component& c, Collider& with) {
    switch (moment) {
      case Contact::Enter:
        c.onTriggerEnter(with);
        break;
      case Contact::Stay:
        c.onTriggerStay(with);
        break;
      case Contact::Exit:
        c.onTriggerExit(with);
        break;
    }
  };
  const auto volumeSide = listenersOf(*volume, volume->attachedRigidBody());
  const auto otherSide = listenersOf(*other, other->attachedRigidBody());
  auto listening = [](const Handle<Component>& h) {
    Component* c = h.get();
    return c && c->isActiveAndEnabled() && c->gameObject().activeInHierarchy() ? c : nullptr;
  };
  for (const auto& h : volumeSide)
    if (Component* c = listening(h); c && otherHandle.get()) call(*c, *other);
  for (const auto& h : otherSide)
    if (Component* c = listening(h); c && volumeHandle.get()) call(*c, *volume);
}

// ---- scripts

namespace {

Collider* volumeOn(GameObject& object) {
  for (Collider* c : object.getComponents<Collider>())
    if (c->isActiveAndEnabled() && c->isTrigger) return c;
  return nullptr;
}

Collider* colliderOn(GameObject& object) {
  Collider* any = nullptr;
  for (Collider* c : object.getComponents<Collider>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (!c->isTrigger) return c;
    if (!any) any = c;
  }
  return any;
}

}  // namespace

bool PhysicsWorld::simulateTriggerEnter(GameObject& volumeObject, GameObject& otherObject) {
  Collider* volume = volumeOn(volumeObject);
  Collider* other = colliderOn(otherObject);
  if (!volume || !other || volume == other) {
    logError("Trigger enter of \"{}\" into \"{}\": {}", otherObject.name(), volumeObject.name(),
             !volume ? "no active trigger volume there" : "no active collider on the other");
    return false;
  }
  const Impl::PairKey key{volume->serial(), other->serial()};
  auto [it, inserted] = impl_->pairs.try_emplace(key);
  it->second.forced = true;
  if (!inserted) return true;
  it->second.volume = Handle<Component>(volume);
  it->second.other = Handle<Component>(other);
  // A callback may deactivate either side, which removes the pair: deliver from copies.
  const Handle<Component> v = it->second.volume, o = it->second.other;
  deliver(v, o, Contact::Enter);
  return true;
}

bool PhysicsWorld::simulateTriggerExit(GameObject& volumeObject, GameObject& otherObject) {
  Collider* volume = volumeOn(volumeObject);
  Collider* other = colliderOn(otherObject);
  if (!volume || !other) {
    logError("Trigger exit of \"{}\" from \"{}\": {}", otherObject.name(), volumeObject.name(),
             !volume ? "no active trigger volume there" : "no active collider on the other");
    return false;
  }
  auto it = impl_->pairs.find({volume->serial(), other->serial()});
  if (it == impl_->pairs.end()) return false;
  const Handle<Component> v = it->second.volume, o = it->second.other;
  impl_->pairs.erase(it);
  deliver(v, o, Contact::Exit);
  return true;
}

bool PhysicsWorld::inContact(const Collider& volume, const Collider& other) const {
  return impl_->pairs.count({volume.serial(), other.serial()}) > 0;
}

// ---- queries

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, TriggerQuery triggers,
                                            const GameObject* ignore) {
  const float length = glm::length(direction);
  if (!(length > 0) || !std::isfinite(length) || !(maxDistance > 0)) return std::nullopt;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const glm::vec3 dir = direction / length;
  impl_->reconcile();

  struct Closest : btCollisionWorld::RayResultCallback {
    bool withVolumes = false;
    const GameObject* ignore = nullptr;
    Impl::ColliderRec* hit = nullptr;
    btVector3 normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
        return withVolumes;
      return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      const btCollisionObject* object = r.m_collisionObject;
      const btCollisionShape* shape = object->getCollisionShape();
      if (const auto* compound = dynamic_cast<const btCompoundShape*>(shape)) {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (index < 0 || index >= compound->getNumChildShapes()) return m_closestHitFraction;
        shape = compound->getChildShape(index);
      }
      auto* rec = static_cast<Impl::ColliderRec*>(shape->getUserPointer());
      // A ray that starts inside a collider does not see it.
      if (!rec || r.m_hitFraction <= 0) return m_closestHitFraction;
      if (ignore) {
        const GameObject& owner = rec->collider->gameObject();
        if (&owner == ignore || owner.isDescendantOf(*ignore)) return m_closestHitFraction;
      }
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = object;
      hit = rec;
      normal = normalInWorld ? r.m_hitNormalLocal
                             : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } closest;
  closest.withVolumes = triggers == TriggerQuery::Collide;
  closest.ignore = ignore;
  const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
  impl_->world.rayTest(from, to, closest);
  if (!closest.hit) return std::nullopt;

  RayHit hit;
  hit.collider = closest.hit->collider;
  hit.object = &hit.collider->gameObject();
  hit.tag = hit.object->tag();
  hit.distance = closest.m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(toGlm(closest.normal));
  hit.rigidBody = closest.hit->body ? closest.hit->body->rigidBody : nullptr;
  return hit;
}

void PhysicsWorld::drawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec3& colour) {
  if (debugLines_.size() >= kMaxDebugLines)
    debugLines_.erase(
        debugLines_.begin(),
        debugLines_.begin() + static_cast<std::ptrdiff_t>(debugLines_.size() - kMaxDebugLines + 1));
  debugLines_.push_back({start, end, colour, engine_.time().frameCount});
}

void PhysicsWorld::drawRay(const glm::vec3& start, const glm::vec3& direction,
                           const glm::vec3& colour) {
  drawLine(start, start + direction, colour);
}

}  // namespace sp
