/*
 * Carries transforms, colliders, bodies and joints of the scene into the Bullet world. Changed
 * objects wait in a queue that syncChanged drains, handling an object's bodies before its
 * colliders and rebuilding the affected compound shapes last. A solid collider with a rigid body
 * becomes a part of that body's compound; without one it is a static object of its own, and a
 * trigger is a ghost object kept in the broadphase alone. Poses are compared before they are
 * written, so objects that stand still cost little.
 */
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <glm/geometric.hpp>

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"

namespace sp {

void SyncedDynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    // Kinematic bodies get their bounds in syncBodyPose, when their pose is written.
    if (object->isKinematicObject()) continue;
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    if (object->getUserIndex() != kObjectIsBody) {
      updateSingleAabb(object);
      continue;
    }
    // A body whose bounds were worked out where it stands, with its shape as it is, keeps them.
    auto* body = static_cast<PhysicsWorld::Impl::BodyRec*>(object->getUserPointer());
    // This comparison is exact, unlike samePose, so even the smallest movement refreshes the
    // bounds.
    if (body->boundsKnown && body->boundsPose == object->getWorldTransform()) continue;
    updateSingleAabb(object);
    body->boundsPose = object->getWorldTransform();
    body->boundsKnown = true;
  }
}

void SyncedDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    // One body with a motion threshold is enough to hand the whole pass to Bullet.
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
      btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
  }
  // Without swept contacts the pass only lets go of the last step's and starts every body's step
  // whole.
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    m_nonStaticRigidBodies[i]->setHitFraction(1);
}

PhysicsWorld::Impl::Impl() {
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
  // Objects that do not move keep their bounds; whatever the sync moves is updated there.
  world.setForceUpdateAllAabbs(false);
}

// Constraints go before the bodies they refer to. Colliders that are parts of a body have no
// object of their own, so removeStandalone passes over them. The watches are cleared last, because
// the transforms would otherwise point at records that are about to go.
PhysicsWorld::Impl::~Impl() {
  for (auto& j : joints)
    if (j->constraint) world.removeConstraint(j->constraint.get());
  for (auto& b : bodies)
    if (b->body) world.removeRigidBody(b->body.get());
  for (auto& c : colliders) removeStandalone(*c);
  for (auto& [object, rec] : objects) rec->object->transform().setWatch(nullptr);
}

// ---- objects

PhysicsWorld::Impl::ObjectRec& PhysicsWorld::Impl::objectOf(GameObject& object) {
  // The record lives behind a pointer because the transform's watch and the dirty queue hold its
  // address, which must survive changes to the map.
  auto& slot = objects[&object];
  if (!slot) {
    slot = std::make_unique<ObjectRec>();
    slot->impl = this;
    slot->object = &object;
    object.transform().setWatch(slot.get());
  }
  return *slot;
}

void PhysicsWorld::Impl::releaseIfEmpty(ObjectRec& rec) {
  if (!rec.colliders.empty() || !rec.bodies.empty()) return;
  if (rec.object->transform().watch() == &rec) rec.object->transform().setWatch(nullptr);
  auto it = objects.find(rec.object);
  // A queued record is still pointed to by the queue. It is marked gone, which makes syncChanged
  // skip it, and is kept in `released` until the queue is drained. It has to be moved out before
  // the erase, which would destroy it.
  if (rec.queued) {
    rec.gone = true;
    released.push_back(std::move(it->second));
  }
  objects.erase(it);
}

void PhysicsWorld::Impl::queue(ObjectRec& rec) {
  if (rec.queued) return;
  rec.queued = true;
  dirty.push_back(&rec);
}

// Makes each collider at or below `root` look up its body again at the next sync. Objects without
// a record are walked too, since their children may have one. When a body is going away, pointers
// to it are cleared at once so that none outlives it.
void PhysicsWorld::Impl::reattachBelow(GameObject& root, const BodyRec* gone) {
  std::vector<GameObject*> pending{&root};
  while (!pending.empty()) {
    GameObject* o = pending.back();
    pending.pop_back();
    if (auto it = objects.find(o); it != objects.end()) {
      for (ColliderRec* c : it->second->colliders) {
        c->needsAttach = true;
        if (gone && c->ownerBody == gone) c->ownerBody = nullptr;
      }
      queue(*it->second);
    }
    for (GameObject* child : o->children()) pending.push_back(child);
  }
}

void PhysicsWorld::Impl::addBodyToWorld(BodyRec& rec) {
  const int group = rec.kinematic ? kGroupKinematic : kGroupDynamic;
  const int mask = rec.kinematic ? kMaskOthers : kMaskDynamic;
  world.addRigidBody(rec.body.get(), group, mask);
  moved(rec);
}

void PhysicsWorld::Impl::applyBodySettings(BodyRec& rec) {
  RigidBody& rb = *rec.rigidBody;
  btRigidBody& body = *rec.body;
  const bool kinematic = rb.isKinematic;
  if (kinematic != rec.kinematic) {
    // Bullet sorts a body by its group, mask and flags when it is added, so a change between
    // kinematic and dynamic needs a removal first and a new addition after.
    world.removeRigidBody(&body);
    rec.kinematic = kinematic;
    wake(rec);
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
  // Damping, rotation limits and gravity matter only to a body the simulation moves.
  if (kinematic) return;
  body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
  body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
  // The angular factor scales only new changes of spin; a spin the body already has must be
  // stopped here.
  if (rb.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
  if (rb.useGravity) {
    // The flag matters as well as the value: when a body without it is added to the world, Bullet
    // gives it the world's gravity.
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Impl::updateMass(BodyRec& rec) {
  btRigidBody& body = *rec.body;
  // The value is stored as set, before the lower limit is applied. Otherwise a mass below kMinMass
  // would look changed at each call of applyBodySettings.
  rec.mass = rec.rigidBody->mass;
  if (rec.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    // Bullet takes a mass of 0 to mean a body that cannot be moved, so a dynamic body needs a
    // lower limit.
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
    // The compound only refers to the parts' shapes. Each ColliderRec must keep its shape alive
    // until the compound has been rebuilt without it.
    for (ColliderRec* part : rec.parts) compound->addChildShape(part->childPose, part->shape.get());
    shape = std::move(compound);
  }
  // Cached pairs hold collision algorithms made for the old shape, so they are cleaned before the
  // swap. A body that is not in the world has no proxy and no pairs.
  if (btBroadphaseProxy* proxy = rec.body->getBroadphaseHandle())
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
  // The body must point to the new shape before the next line frees the old one.
  rec.body->setCollisionShape(shape.get());
  rec.shape = std::move(shape);
  rec.partsDirty = false;
  // Children were added in the order of `parts`, so this index also finds the child in the
  // compound; syncColliderPose depends on that.
  for (std::size_t i = 0; i < rec.parts.size(); ++i) rec.parts[i]->partIndex = static_cast<int>(i);
  moved(rec);
  // Reads rec.shape for the inertia, so it has to follow the swap.
  updateMass(rec);
  if (rec.body->getBroadphaseHandle()) updateBounds(rec);
}

void PhysicsWorld::Impl::detach(ColliderRec& rec) {
  if (rec.volume && rec.object) {
    removeAt(volumes, rec.volumeSlot, [](ColliderRec* r) -> std::size_t& { return r->volumeSlot; });
    // The `lost` flag keeps a volume from being listed twice.
    if (!rec.lost) lostVolumes.push_back(&rec);
    rec.lost = true;
  }
  removeStandalone(rec);
  if (rec.body) {
    std::erase(rec.body->parts, &rec);
    rec.body->partsDirty = true;
    rebuildShape(*rec.body);  // before the part's shape can go
    rec.body = nullptr;
    rec.partIndex = -1;
  }
}

// Added parts wait for the end of the sync, so a body that gains five colliders in one pass is
// rebuilt once. Removal cannot wait, and detach rebuilds directly.
void PhysicsWorld::Impl::queueRebuild(BodyRec& rec) {
  rec.partsDirty = true;
  if (rec.rebuildQueued) return;
  rec.rebuildQueued = true;
  rebuilds.push_back(&rec);
}

void PhysicsWorld::Impl::attachStandalone(ColliderRec& rec) {
  std::unique_ptr<btCollisionObject> object;
  if (rec.volume)
    object = std::make_unique<btPairCachingGhostObject>();
  else
    object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(rec.shape.get());
  object->setUserPointer(&rec);
  object->setUserIndex(kObjectIsCollider);
  object->setWorldTransform(colliderPose(*rec.collider));
  // heldRotation caches the rotation of the pose last stored for this collider, so it is emptied
  // whenever that pose is replaced.
  rec.heldRotation.reset();
  if (rec.volume) {
    // Only in the broadphase: the simulation has nothing to do with it, rays still find it.
    object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                              btCollisionObject::CF_STATIC_OBJECT);
    // The volume is never added to the world, so its proxy is made by hand here, moved by
    // updateBounds and destroyed in removeStandalone.
    btVector3 low, high;
    rec.shape->getAabb(object->getWorldTransform(), low, high);
    object->setBroadphaseHandle(broadphase.createProxy(low, high, rec.shape->getShapeType(),
                                                       object.get(), kGroupVolume, kMaskVolume,
                                                       &dispatcher));
    // The slot is the index the record is about to take, so it is read before the push.
    rec.volumeSlot = volumes.size();
    volumes.push_back(&rec);
  } else {
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(object.get(), kGroupStatic, kMaskOthers);
    // Not active: the step leaves its bounds alone unless the sync moves it.
    object->setActivationState(ISLAND_SLEEPING);
  }
  rec.object = std::move(object);
  retest(rec);
  moved(rec);
}

void PhysicsWorld::Impl::removeStandalone(ColliderRec& rec) {
  if (!rec.object) return;
  ++motion;  // volumes near it lose a candidate
  if (rec.object->getInternalType() == btCollisionObject::CO_GHOST_OBJECT) {
    // Its pairs never got a collision algorithm, so there is nothing to clean first.
    if (btBroadphaseProxy* proxy = rec.object->getBroadphaseHandle()) {
      broadphase.destroyProxy(proxy, &dispatcher);
      rec.object->setBroadphaseHandle(nullptr);
    }
  } else {
    world.removeCollisionObject(rec.object.get());
  }
  rec.object.reset();
}

void PhysicsWorld::Impl::updateBounds(ColliderRec& rec) {
  btCollisionObject& object = *rec.object;
  if (object.getInternalType() != btCollisionObject::CO_GHOST_OBJECT) {
    world.updateSingleAabb(&object);
    return;
  }
  btVector3 low, high;
  rec.shape->getAabb(object.getWorldTransform(), low, high);
  broadphase.setAabb(object.getBroadphaseHandle(), low, high, &dispatcher);
}

// The centre goes through the full transform, scale included, while the rotation is taken alone
// because the shape already carries the scale.
btTransform PhysicsWorld::Impl::colliderPose(const Collider& c) {
  const Transform& t = c.transform();
  return btTransform(toBt(glm::normalize(t.rotation())), toBt(t.transformPoint(c.center)));
}

// Works the pose out again only when the transform's change count has moved on, so the parts of
// one body share the result.
const PhysicsWorld::Impl::BodyRec& PhysicsWorld::Impl::withPose(BodyRec& body) {
  const Transform& t = body.rigidBody->transform();
  if (body.poseAt != t.changeCount()) {
    body.pose = poseOf(t);
    body.poseAt = t.changeCount();
  }
  return body;
}

const PhysicsWorld::Impl::BodyRec& PhysicsWorld::Impl::withInversePose(BodyRec& body) {
  // Must come first: it brings poseAt up to date, and the inverse is judged stale against that.
  withPose(body);
  if (body.inverseAt != body.poseAt) {
    body.inversePose = body.pose.inverse();
    body.inverseAt = body.poseAt;
  }
  return body;
}

// Gives the collider's pose in the body's frame. With an unrotated body at (5, 0, 0) and a
// collider at (5, 1, 0), the result is (0, 1, 0).
btTransform PhysicsWorld::Impl::partPose(const ColliderRec& rec, BodyRec& body) {
  const BodyRec& posed = withInversePose(body);
  const Collider& c = *rec.collider;
  // On the body's own object the collider turns as the body does.
  if (&c.gameObject() == &body.rigidBody->gameObject())
    return posed.inversePose *
           btTransform(posed.pose.getBasis(), toBt(c.transform().transformPoint(c.center)));
  return posed.inversePose * colliderPose(c);
}

void PhysicsWorld::Impl::syncChanged() {
  // Syncing may queue further objects, so the loop runs until none are left. Swapping the list out
  // keeps those additions from growing the vector being walked.
  while (!dirty.empty()) {
    std::vector<ObjectRec*> batch;
    batch.swap(dirty);
    // Cleared for the whole batch before any work, so that an object queued again meanwhile joins
    // the next batch instead of being ignored.
    for (ObjectRec* rec : batch) rec->queued = false;
    for (ObjectRec* rec : batch)
      if (!rec->gone) syncObject(*rec);
  }
  // Only now is it certain that neither the queue nor a batch points to these records.
  released.clear();
  std::vector<BodyRec*> waiting;
  waiting.swap(rebuilds);
  for (BodyRec* body : waiting) {
    body->rebuildQueued = false;
    // detach may have rebuilt the body since it was queued, in which case there is nothing left to
    // do.
    if (body->partsDirty) rebuildShape(*body);
  }
}

void PhysicsWorld::Impl::syncObject(ObjectRec& rec) {
  for (BodyRec* body : rec.bodies) syncBodyPose(*body);
  for (ColliderRec* collider : rec.colliders) syncCollider(*collider);
}

void PhysicsWorld::Impl::syncCollider(ColliderRec& rec) {
  Collider& c = *rec.collider;
  const glm::vec3 scale = c.transform().lossyScale();
  const ShapeKey key = keyOf(c, rec.kind, scale);
  const bool volume = c.isTrigger;
  const std::uint64_t hierarchy = Transform::hierarchyChanges();
  // The counter is shared by all transforms, so a change of parent anywhere causes a new lookup.
  // That catches an ancestor being moved under another body.
  if (rec.needsAttach || rec.attachedAt != hierarchy) {
    BodyRec* found = findBody(c.attachedRigidBody());
    if (found != rec.ownerBody) moved(rec);  // a volume ignores other colliders of its body
    rec.ownerBody = found;
    rec.attachedAt = hierarchy;
    rec.needsAttach = false;
  }
  // A volume remembers its owner but is never a part of it, so it stands alone even below a rigid
  // body.
  BodyRec* body = volume ? nullptr : rec.ownerBody;
  const bool reshape = !rec.shape || !(key == rec.key);
  // keyOf drops the sign of the scale, so mirroring from 1 to -1 leaves the key equal yet moves an
  // off-centre shape. The scale is therefore compared by itself.
  const bool replaced = rec.center != c.center || rec.scale != scale;
  rec.center = c.center;
  rec.scale = scale;
  // The last condition holds for a collider that is in neither form, as on its first sync.
  if (reshape || volume != rec.volume || body != rec.body || (!rec.body && !rec.object)) {
    detach(rec);
    if (reshape) {
      rec.key = key;
      // The old shape is freed by this assignment, which is why detach comes first.
      rec.shape = makeShape(key);
      rec.shape->setUserPointer(&rec);
    }
    rec.volume = volume;
    if (body) {
      rec.body = body;
      rec.childPose = partPose(rec, *body);
      rec.heldRotation.reset();
      body->parts.push_back(&rec);
      queueRebuild(*body);
    } else {
      attachStandalone(rec);
    }
    return;
  }
  // A solid part on its body's own object sits where its centre and the object's scale put it:
  // with neither changed, the object's moves take it along as they are.
  if (rec.body && !replaced && &c.gameObject() == &rec.body->rigidBody->gameObject()) return;
  syncColliderPose(rec);
}

// A dynamic body is compared with the pose last written, not with Bullet's current one, so that
// motion from the simulation is not mistaken for a move by a script. A kinematic body is compared
// with Bullet's pose.
void PhysicsWorld::Impl::syncBodyPose(BodyRec& rec) {
  const btTransform& pose = withPose(rec).pose;
  btRigidBody& body = *rec.body;
  if (rec.kinematic) {
    // The previous pose stays the interpolation pose, so the body moves (and pushes) smoothly.
    if (!samePose(pose, body.getWorldTransform())) {
      wake(rec);
      body.setWorldTransform(pose);
      updateBounds(rec);
      moved(rec);
    }
  } else if (!samePose(pose, rec.written)) {
    // Moved by a script: the body jumps there.
    body.setWorldTransform(pose);
    // Setting the interpolation pose as well keeps the jump from being treated as motion between
    // two poses.
    body.setInterpolationWorldTransform(pose);
    updateBounds(rec);
    rec.written = pose;
    moved(rec);
  }
}

void PhysicsWorld::Impl::syncColliderPose(ColliderRec& rec) {
  if (rec.object) {
    const btTransform pose = colliderPose(*rec.collider);
    if (!samePose(pose, rec.object->getWorldTransform(), rec.heldRotation)) {
      rec.object->setWorldTransform(pose);
      rec.heldRotation.reset();
      updateBounds(rec);
      moved(rec);
    }
  } else if (rec.body) {
    const btTransform pose = partPose(rec, *rec.body);
    if (samePose(pose, rec.childPose, rec.heldRotation)) return;
    rec.childPose = pose;
    rec.heldRotation.reset();
    btCollisionShape* shape = rec.body->shape.get();
    // A body with dirty parts is rebuilt later from the childPose stored above, so its present
    // compound is left alone.
    if (rec.body->partsDirty || shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return;
    auto* compound = static_cast<btCompoundShape*>(shape);
    if (rec.partIndex < 0 || rec.partIndex >= compound->getNumChildShapes()) return;
    // The last argument makes the compound recompute its local bounds, which updateBounds then
    // relies on.
    compound->updateChildTransform(rec.partIndex, pose, true);
    rec.body->body->updateInertiaTensor();
    updateBounds(*rec.body);
    moved(*rec.body);
  }
}

// Does nothing when the constraint exists or the joint has broken, so it can be called repeatedly
// until both bodies are ready.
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
    // A connected body that is not ready leaves the joint unmade; going on would pin it to the
    // world instead.
    if (!b || b == a) return;
  }
  const btVector3 anchor = toBt(joint.transform().transformPoint(joint.anchor));
  // The same world point is expressed in each body's frame. For unrotated bodies at heights 2 and
  // 5 and an anchor at height 3, the pivots are 1 and -2.
  const btVector3 pivotA = a->body->getWorldTransform().inverse() * anchor;
  if (b) {
    const btVector3 pivotB = b->body->getWorldTransform().inverse() * anchor;
    rec.constraint = std::make_unique<BallJoint>(*a->body, *b->body, pivotA, pivotB);
  } else {
    rec.constraint = std::make_unique<BallJoint>(*a->body, pivotA);
  }
  // Bullet writes the applied forces into this record, so the record must stay at its address
  // while the constraint exists.
  rec.constraint->setJointFeedback(&rec.feedback);
  rec.feedback = btJointFeedback();
  rec.a = a;
  rec.b = b;
  // The `true` turns off collisions between the two linked bodies.
  world.addConstraint(rec.constraint.get(), true);
}

void PhysicsWorld::Impl::disconnect(JointRec& rec) {
  if (!rec.constraint) return;
  // The world keeps a plain pointer to the constraint, so it is removed there before being freed.
  world.removeConstraint(rec.constraint.get());
  rec.constraint.reset();
  rec.a = rec.b = nullptr;
}

}  // namespace sp
