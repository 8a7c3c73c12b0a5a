/*
 * Keeps a Bullet world in step with the engine's components and answers ray queries against it.
 * Colliders, bodies and joints are registered as records; most changes are only queued, and a sync
 * carries them out before the next step or ray. physicsStep pushes settings and motion into
 * Bullet, simulates, copies poses and velocities back to the components, and only then breaks
 * joints and reports triggers. Records are owned by slot-indexed lists and found through pointer
 * indexes, so removal must clear each place that refers to a record before the record itself goes.
 */
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/engine/kind_of.h"
#include "platform/engine/log.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/nearest_ray.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"

namespace sp {

// ---- construction

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(toBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
  gravity_ = gravity;
  impl_->world.setGravity(toBt(gravity));
  // Bullet bodies carry their own gravity, so the new value is also set on each one, except
  // kinematic bodies and those with useGravity switched off.
  for (auto& body : impl_->bodies)
    if (!body->kinematic && body->rigidBody->useGravity) body->body->setGravity(toBt(gravity));
}

// Only queues the collider's object; the change takes effect at the next sync. An unregistered
// collider is ignored.
void PhysicsWorld::refreshCollider(Collider& collider) {
  if (Impl::ColliderRec* rec = impl_->findCollider(&collider)) impl_->queue(*rec->owner);
}

btCollisionWorld& PhysicsWorld::bulletWorld() {
  return impl_->world;
}

// ---- registration by the components

void PhysicsWorld::addCollider(Collider& collider) {
  // A collider has at most one record, so adding it twice changes nothing.
  if (impl_->findCollider(&collider)) return;
  auto rec = std::make_unique<Impl::ColliderRec>();
  rec->collider = &collider;
  rec->serial = collider.serial();
  rec->kind = shapeKindOf(collider);
  rec->center = collider.center;
  Impl::ObjectRec& owner = impl_->objectOf(collider.gameObject());
  rec->owner = &owner;
  owner.colliders.push_back(rec.get());
  impl_->queue(owner);
  impl_->colliderIndex[&collider] = rec.get();
  // The slot is the record's index in the list, so it must be read before the push. The plain
  // pointers handed out above stay good after the move, because only the owning pointer moves and
  // not the record.
  rec->slot = impl_->colliders.size();
  impl_->colliders.push_back(std::move(rec));
}

// Takes the record out of each list that points to it and destroys it last. It sends no exits and
// drops no pairs, so callers must run dropPairsOf first, while the record can still be found.
void PhysicsWorld::Impl::forgetCollider(ColliderRec& rec) {
  detach(rec);
  if (rec.lost) std::erase(lostVolumes, &rec);
  // Fetched while the record is alive, because the owner is still needed after removeAt has ended
  // the record.
  ObjectRec& owner = *rec.owner;
  std::erase(owner.colliders, &rec);
  colliderIndex.erase(rec.collider);
  removeAt(colliders, rec.slot,
           [](std::unique_ptr<ColliderRec>& r) -> std::size_t& { return r->slot; });
  releaseIfEmpty(owner);
}

void PhysicsWorld::removeCollider(Collider& collider) {
  Impl::ColliderRec* rec = impl_->findCollider(&collider);
  if (!rec) return;
  // Everything it was in contact with hears it leave.
  std::vector<Impl::Event> exits;
  impl_->dropPairsOf(collider, &exits);
  impl_->forgetCollider(*rec);
  // Exits go out once the collider is fully forgotten, so a callback that changes the world meets
  // no half-removed record.
  for (const auto& e : exits) deliver(e.volume, e.other, Contact::Exit);
}

// Registers a body with an empty shape at its transform's present pose. The real shape is built
// later from its colliders, as the rebuild is only queued here.
void PhysicsWorld::addBody(RigidBody& body) {
  if (impl_->findBody(&body)) return;
  auto rec = std::make_unique<Impl::BodyRec>();
  rec->rigidBody = &body;
  rec->kinematic = body.isKinematic;
  rec->shape = std::make_unique<btEmptyShape>();
  const btTransform pose = poseOf(body.transform());
  // Bullet treats a body of zero mass as static, hence the lower bound on the mass. No motion
  // state is passed, so poses are read from the body itself after each step.
  btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass, kMinMass), nullptr,
                                                rec->shape.get(), btVector3(0.1f, 0.1f, 0.1f));
  info.m_startWorldTransform = pose;
  rec->body = std::make_unique<btRigidBody>(info);
  // Keeps Bullet from putting the body to sleep by its own rules; physicsStep ends with
  // sleepIfStill for that.
  rec->body->setActivationState(DISABLE_DEACTIVATION);
  // The trigger tests read this index to tell a body from a lone collider, and then cast the
  // pointer to match, so the two must be set together.
  rec->body->setUserPointer(rec.get());
  rec->body->setUserIndex(kObjectIsBody);
  if (rec->kinematic)
    rec->body->setCollisionFlags(rec->body->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
  rec->written = pose;
  impl_->addBodyToWorld(*rec);
  impl_->bodyIndex[&body] = rec.get();
  Impl::BodyRec* raw = rec.get();
  Impl::ObjectRec& owner = impl_->objectOf(body.gameObject());
  raw->owner = &owner;
  owner.bodies.push_back(raw);
  rec->slot = impl_->bodies.size();
  impl_->bodies.push_back(std::move(rec));
  // Its colliders join its compound at the next sync.
  impl_->queueRebuild(*raw);
  // Colliders and bodies further down the hierarchy may now belong to this body, so their
  // attachment is worked out anew.
  impl_->reattachBelow(body.gameObject(), nullptr);
}

// Undoes addBody in an order that leaves nothing pointing at the record: joints, parts, world,
// indexes, and finally the record itself.
void PhysicsWorld::removeBody(RigidBody& body) {
  Impl::BodyRec* rec = impl_->findBody(&body);
  if (!rec) return;
  // Comes first, because a constraint refers to its bodies and must not remain in the world
  // without one of them.
  for (auto& joint : impl_->joints)
    if (joint->a == rec || joint->b == rec) impl_->disconnect(*joint);
  // Its parts become static scenery (or join another body) at the next sync.
  for (Impl::ColliderRec* part : rec->parts) {
    part->body = nullptr;
    part->partIndex = -1;
    part->childPose = btTransform::getIdentity();
    part->heldRotation.reset();
  }
  rec->parts.clear();
  impl_->reattachBelow(body.gameObject(), rec);
  impl_->world.removeRigidBody(rec->body.get());
  // Counts as motion, so the next reportTriggers doesn't skip its tests.
  ++impl_->motion;
  impl_->bodyIndex.erase(&body);
  // A rebuild still waiting would otherwise reach a destroyed record at the next sync.
  if (rec->rebuildQueued) std::erase(impl_->rebuilds, rec);
  Impl::ObjectRec& owner = *rec->owner;
  std::erase(owner.bodies, rec);
  removeAt(impl_->bodies, rec->slot,
           [](std::unique_ptr<Impl::BodyRec>& r) -> std::size_t& { return r->slot; });
  impl_->releaseIfEmpty(owner);
}

// Only notes the joint; physicsStep calls connect for it before simulating, so both bodies may
// still be registered after it.
void PhysicsWorld::addJoint(Joint& joint) {
  for (const auto& j : impl_->joints)
    if (j->joint == &joint) return;
  auto rec = std::make_unique<Impl::JointRec>();
  rec->joint = &joint;
  impl_->joints.push_back(std::move(rec));
}

void PhysicsWorld::removeJoint(Joint& joint) {
  // The constraint is taken apart first, while its record still exists, and only then is the
  // record erased.
  for (auto& j : impl_->joints)
    if (j->joint == &joint) impl_->disconnect(*j);
  std::erase_if(impl_->joints, [&joint](const auto& j) { return j->joint == &joint; });
}

void PhysicsWorld::componentRemoved(Component& component) {
  // Normally gone already (disabled first); this covers the engine shutting down.
  // Asked by type, not by cast: a scene's unload removes every one of its components here.
  if (isKindOf<Collider>(component)) {
    auto* c = asKind<Collider>(&component);
    // Passing null drops the pairs without exits, unlike removeCollider: no callbacks run while
    // components are being torn down.
    impl_->dropPairsOf(*c, nullptr);
    if (Impl::ColliderRec* rec = impl_->findCollider(c)) impl_->forgetCollider(*rec);
  } else if (isKindOf<RigidBody>(component)) {
    removeBody(*asKind<RigidBody>(&component));
  } else if (isKindOf<Joint>(component)) {
    removeJoint(*asKind<Joint>(&component));
  }
}

// ---- the step

// Velocities set and pushes given since the last step; a kinematic body drops them.
void PhysicsWorld::passOnMotion(RigidBody& rb, btRigidBody& body, bool kinematic) {
  // Leaves early when no script has touched the motion, which spares the Bullet calls for that
  // body.
  if (!rb.velocityDirty_ && !rb.angularVelocityDirty_ && !rb.pushPending_) return;
  if (!kinematic) {
    // The velocity is set before the impulse, so that the push adds to it: set to 2, an impulse of
    // 4 on a mass of 2 with free axes gives 2 + 4 / 2 = 4. The other way round, the push would be
    // lost.
    if (rb.velocityDirty_) body.setLinearVelocity(toBt(rb.velocity_));
    if (rb.angularVelocityDirty_ && !rb.freezeRotation)
      body.setAngularVelocity(toBt(rb.angularVelocity_));
    if (rb.pendingForce_ != glm::vec3(0.0f)) body.applyCentralForce(toBt(rb.pendingForce_));
    if (rb.pendingImpulse_ != glm::vec3(0.0f)) body.applyCentralImpulse(toBt(rb.pendingImpulse_));
  }
  // Cleared for kinematic bodies too, so that old pushes don't burst out when the body later
  // becomes dynamic.
  rb.velocityDirty_ = rb.angularVelocityDirty_ = rb.pushPending_ = false;
  rb.pendingForce_ = rb.pendingImpulse_ = glm::vec3(0.0f);
}

// Runs one step, and its order matters: changes go in before the simulation, results come out
// after it, and callbacks run only when the transforms are up to date.
void PhysicsWorld::physicsStep(float step) {
  Impl& w = *impl_;
  w.syncChanged();
  for (auto& rec : w.bodies) {
    w.applyBodySettings(*rec);
    passOnMotion(*rec->rigidBody, *rec->body, rec->kinematic);
    Impl::skipGyroscopicTermWhenStill(*rec->body);
  }
  for (auto& j : w.joints) w.connect(*j);

  // With zero substeps Bullet advances by exactly the given time in a single step, without saving
  // up a remainder or interpolating.
  w.world.stepSimulation(step, 0);

  for (auto& rec : w.bodies) {
    // A kinematic body is moved by its transform, so nothing is read back from the simulation.
    if (rec->kinematic) continue;
    RigidBody& rb = *rec->rigidBody;
    rb.velocity_ = toGlm(rec->body->getLinearVelocity());
    rb.angularVelocity_ = toGlm(rec->body->getAngularVelocity());
    const btTransform& pose = rec->body->getWorldTransform();
    Transform& transform = rb.transform();
    // A body at rest, whose transform nothing touched since it was last given this pose: writing
    // the same pose again would change nothing.
    if (transform.changeCount() == rec->readAt && pose == rec->readBack) continue;
    transform.setPosition(toGlm(pose.getOrigin()));
    transform.setRotation(toGlm(pose.getRotation()));
    rec->readBack = pose;
    // The pose is worked out again from the component after writing, and compared with the one
    // from before. If they are equal the body isn't counted as moved, which spares the volumes
    // near it another test.
    const btTransform before = rec->written;
    rec->written = Impl::withPose(*rec).pose;
    rec->readAt = transform.changeCount();
    if (before == rec->written) continue;
    w.moved(*rec);
    // Bounds where the body is now, so that volumes and rays meet it there.
    w.updateBounds(*rec);
  }
  // Writing the transforms may have moved other registered objects with them, so a second sync
  // runs before the triggers are tested.
  w.syncChanged();

  breakJoints();
  reportTriggers();
  // Comes after the callbacks, so that what they did to a body is seen before it may sleep.
  for (auto& rec : w.bodies) w.sleepIfStill(*rec);
}

// Works in two passes: the first takes apart the overloaded joints and notes them, the second runs
// callbacks. A callback may add or remove joints, which would upset the first loop.
void PhysicsWorld::breakJoints() {
  Impl& w = *impl_;
  std::vector<std::pair<Handle<Component>, float>> broken;
  for (auto& rec : w.joints) {
    if (!rec->constraint) continue;
    const float force = rec->feedback.m_appliedForceBodyA.length();
    // The force must exceed the limit: with a breakForce of 100, a force of 100 holds and 100.5
    // breaks. Written as a negation, it also leaves the joint whole when the force is not a
    // number.
    if (!(force > rec->joint->breakForce)) continue;
    rec->joint->broken_ = true;
    w.disconnect(*rec);
    broken.emplace_back(Handle<Component>(rec->joint), force);
  }
  for (const auto& [handle, force] : broken) {
    auto* joint = static_cast<Joint*>(handle.get());
    // A callback for an earlier joint may have destroyed this one.
    if (!joint || joint->destroyed()) continue;
    // Copied to handles, because a callback may add or remove components on the object being
    // walked.
    std::vector<Handle<Component>> listeners;
    for (const auto& c : joint->gameObject().components())
      if (c->isActiveAndEnabled()) listeners.emplace_back(c.get());
    for (const auto& l : listeners)
      if (Component* c = l.get(); c && c->isActiveAndEnabled()) c->onJointBreak(force);
    // Destroyed only after the listeners have been called, so the joint is still there for them to
    // inspect.
    engine_.destroy(*joint);
  }
}

// ---- queries

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, TriggerQuery triggers,
                                            const GameObject* ignore) {
  const float length = glm::length(direction);
  // The negated comparisons also catch values that are not a number, so a zero or broken direction
  // or distance gives no hit.
  if (!(length > 0) || !std::isfinite(length) || !(maxDistance > 0)) return std::nullopt;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const glm::vec3 dir = direction / length;
  // Lets the ray meet objects as they are now, including changes made since the last step.
  impl_->syncChanged();

  struct Closest : btCollisionWorld::RayResultCallback {
    const GameObject* ignore = nullptr;
    Impl::ColliderRec* hit = nullptr;
    btVector3 normal;
    // The trees walked decide whether volumes are met: every proxy in them is a candidate.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    // Returning the present closest fraction refuses a hit and leaves the search range as it was;
    // returning the new fraction accepts it and cuts off everything farther away.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      const btCollisionObject* object = r.m_collisionObject;
      const btCollisionShape* shape = object->getCollisionShape();
      // A body's colliders are children of one compound, so the child's index, which arrives as
      // the triangle index, leads to the collider that was hit. Without a valid index the hit is
      // refused.
      if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (index < 0 || index >= compound->getNumChildShapes()) return m_closestHitFraction;
        shape = compound->getChildShape(index);
      }
      auto* rec = static_cast<Impl::ColliderRec*>(shape->getUserPointer());
      // A ray that starts inside a collider does not see it.
      if (!rec || r.m_hitFraction <= 0) return m_closestHitFraction;
      // Ignoring an object also ignores everything below it, so a character's ray doesn't stop at
      // its own limbs.
      if (ignore) {
        const GameObject& owner = rec->collider->gameObject();
        if (&owner == ignore || owner.isDescendantOf(*ignore)) return m_closestHitFraction;
      }
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = object;
      hit = rec;
      // A normal given in the object's own space is turned by the object's rotation.
      normal = normalInWorld ? r.m_hitNormalLocal
                             : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } closest;
  closest.ignore = ignore;
  const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
  if (triggers == TriggerQuery::Collide)
    castNearestRayThroughVolumes(impl_->broadphase, from, to, closest);
  else
    castNearestRay(impl_->broadphase, from, to, closest);
  if (!closest.hit) return std::nullopt;

  RayHit hit;
  hit.collider = closest.hit->collider;
  hit.object = &hit.collider->gameObject();
  hit.tag = hit.object->tag();
  // The fraction runs from 0 at the origin to 1 at the capped reach: a fraction of 0.2 on a reach
  // of 50 is a distance of 10.
  hit.distance = closest.m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(toGlm(closest.normal));
  hit.rigidBody = closest.hit->body ? closest.hit->body->rigidBody : nullptr;
  return hit;
}

// Stores the line together with the current frame number. Once the list is full, each new line
// overwrites the oldest, so memory stays bounded.
void PhysicsWorld::drawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec3& colour) {
  const DebugLine line{start, end, colour, engine_.time().frameCount};
  if (debugLines_.size() < kMaxDebugLines) {
    debugLines_.push_back(line);
    return;
  }
  // The list may have shrunk since the index was set, so an index past the end starts over at 0.
  if (oldestDebugLine_ >= debugLines_.size()) oldestDebugLine_ = 0;
  debugLines_[oldestDebugLine_] = line;
  oldestDebugLine_ = (oldestDebugLine_ + 1) % debugLines_.size();
}

// Returns the lines oldest first, turning the ring into plain order when it has wrapped. With five
// lines and the oldest at index 2, the order 2, 3, 4, 0, 1 becomes the new list, and the index
// goes back to 0 to match.
const std::vector<DebugLine>& PhysicsWorld::debugLines() const {
  if (oldestDebugLine_ != 0 && oldestDebugLine_ < debugLines_.size())
    std::rotate(debugLines_.begin(),
                debugLines_.begin() + static_cast<std::ptrdiff_t>(oldestDebugLine_),
                debugLines_.end());
  oldestDebugLine_ = 0;
  return debugLines_;
}

// The direction is not normalised, so its length is the length of the line drawn.
void PhysicsWorld::drawRay(const glm::vec3& start, const glm::vec3& direction,
                           const glm::vec3& colour) {
  drawLine(start, start + direction, colour);
}

}  // namespace sp
