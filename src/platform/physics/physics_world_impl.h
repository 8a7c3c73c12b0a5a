#pragma once

// The Bullet side of the physics world: one record per collider, rigid body and joint, brought in
// line with the components before each step and each query.

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/volume_pair_cache.h"

namespace sp {

class Collider;
class Joint;
class RigidBody;

inline constexpr std::size_t kMaxDebugLines = 1024;
inline constexpr float kMaxRayLength = 1e6f;
inline constexpr float kMinMass = 1e-3f;

// Removes the element at `slot` by moving the last one there; `slotOf` gives an element's slot.
template <class T, class SlotOf>
void removeAt(std::vector<T>& items, std::size_t slot, SlotOf slotOf) {
  if (slot + 1 != items.size()) {
    items[slot] = std::move(items.back());
    slotOf(items[slot]) = slot;
  }
  items.pop_back();
}

// Broadphase groups. Volumes take part in no contacts of the simulation; the broadphase keeps
// their overlapping pairs on the volume's ghost object, and the trigger pass tests those alone.
inline constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
inline constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
inline constexpr int kGroupVolume = btBroadphaseProxy::SensorTrigger;
inline constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupVolume;
inline constexpr int kMaskOthers = kGroupDynamic | kGroupVolume;
inline constexpr int kMaskVolume = kGroupDynamic | kGroupStatic | kGroupKinematic;

// What the user pointer of a Bullet collision object is.
inline constexpr int kObjectIsCollider = 1;  // a ColliderRec (static solid or volume)
inline constexpr int kObjectIsBody = 2;      // a BodyRec

// The dynamics world, with kinematic bodies left out of the bounds pass at the start of a step:
// the sync gives them their bounds whenever it moves them, and nothing else moves them. Nor does
// each body's motion get foreseen for swept contacts while no body asks for them.
class SyncedDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
};

// A ball joint as the solver in use sees it: that solver asks the joint for its rows every step,
// so the Jacobians the older solver read, which the joint would build first, are left out.
class BallJoint : public btPoint2PointConstraint {
 public:
  using btPoint2PointConstraint::btPoint2PointConstraint;
  void buildJacobian() override { internalSetAppliedImpulse(0); }
};

struct PhysicsWorld::Impl {
  struct BodyRec;
  struct ObjectRec;

  struct ColliderRec {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    ObjectRec* owner = nullptr;
    int kind = -1;  // the shape kind, found once
    ShapeKey key;
    glm::vec3 center{0.0f};  // as last synced
    glm::vec3 scale{1.0f};   // the world scale of its object, signs included, as last synced
    std::unique_ptr<btCollisionShape> shape;
    BodyRec* body = nullptr;                    // a solid part of this body's compound
    std::unique_ptr<btCollisionObject> object;  // standalone: static solid or volume (ghost)
    bool volume = false;
    btTransform childPose = btTransform::getIdentity();  // within the body
    // The rotation of the pose it was last given (standalone object or childPose), once a
    // comparison needed it; emptied whenever that pose is given again.
    std::optional<btQuaternion> heldRotation;
    int partIndex = -1;  // child index in the body's compound
    // The body this collider moves with (for volumes too), found again after hierarchy changes.
    BodyRec* ownerBody = nullptr;
    std::uint64_t attachedAt = 0;
    bool needsAttach = true;
    std::uint64_t movedAt = 0;  // the motion count when its Bullet pose or shape last changed
    // Volumes: what the last overlap test saw, and when. A volume is tested again only when it,
    // its broadphase candidates or their poses changed.
    std::uint64_t testedAt = 0;
    bool retest = true;
    std::vector<const btCollisionObject*> candidates;
    std::vector<ColliderRec*> inside;
    std::vector<std::uint64_t> asOther;  // serials of the volumes it has a pair with
    std::size_t slot = 0;                // in `colliders`
    std::size_t volumeSlot = 0;          // in `volumes`, while a volume there
    bool lost = false;                   // in `lostVolumes`
  };

  struct BodyRec {
    RigidBody* rigidBody = nullptr;
    ObjectRec* owner = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;  // compound of the parts, or empty
    std::vector<ColliderRec*> parts;
    bool partsDirty = true;
    bool rebuildQueued = false;
    bool kinematic = false;
    // Kinematic bodies that stood still for a whole step sleep: the step leaves them alone until
    // they move again. Beside the fields every step reads, so the per-body passes share a line.
    bool asleep = false;
    float mass = -1;                                   // the mass the body was given
    btTransform written = btTransform::getIdentity();  // the pose last given to the object
    std::uint64_t movedAt = 0;                         // as for colliders
    std::size_t slot = 0;                              // in `bodies`
    std::uint64_t movedInStep = 0;                     // the step in which the body last moved
    // The pose of its transform as of the transform's change count `poseAt`, and its inverse as
    // of `inverseAt` (only parts placed within the body need it).
    btTransform pose = btTransform::getIdentity();
    btTransform inversePose = btTransform::getIdentity();
    std::uint64_t poseAt = ~std::uint64_t{0};
    std::uint64_t inverseAt = ~std::uint64_t{0};
    // The pose the step last left it in, as given to its transform at change count `readAt`.
    btTransform readBack = btTransform::getIdentity();
    std::uint64_t readAt = ~std::uint64_t{0};
    // The pose its broadphase bounds were last worked out at, with its shape as it is now.
    btTransform boundsPose = btTransform::getIdentity();
    bool boundsKnown = false;
  };

  // The colliders and bodies of one scene object, told by its transform when it moves.
  struct ObjectRec final : TransformWatch {
    Impl* impl = nullptr;
    GameObject* object = nullptr;
    std::vector<ColliderRec*> colliders;
    std::vector<BodyRec*> bodies;
    bool queued = false;
    bool gone = false;  // released while queued; freed after the sync
    void transformChanged() override { impl->queue(*this); }
  };

  struct JointRec {
    Joint* joint = nullptr;
    std::unique_ptr<BallJoint> constraint;
    btJointFeedback feedback;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    ProblemLog problems;
  };

  struct Pair {
    Handle<Component> volume;  // Collider handles
    Handle<Component> other;
    // Their records; a pair goes when either collider leaves the physics, so these stay valid.
    ColliderRec* volumeRec = nullptr;
    ColliderRec* otherRec = nullptr;
    std::uint64_t enteredAt = 0;  // the step count of its enter
    // Whether anyone hears its stays, as of these live and hierarchy change counts.
    bool staysHeard = false;
    std::uint64_t heardAtLive = ~std::uint64_t{0};
    std::uint64_t heardAtHierarchy = 0;
    bool forced = false;  // entered by a script; only a script or removal ends it
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // (volume serial, other serial)

  struct Event {
    Contact moment;
    PairKey key;
    Handle<Component> volume;
    Handle<Component> other;
  };

  // Pools for a few hundred touching pairs, more than a mission's scene keeps at once; past that
  // Bullet allocates each one. Its default pools (4096 of each) are megabytes zeroed per world.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo sizes;
    sizes.m_defaultMaxPersistentManifoldPoolSize = 512;
    sizes.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return sizes;
  }
  btDefaultCollisionConfiguration config{poolSizes()};
  // No narrow phase meets a volume: the pair cache keeps volume pairs apart from those it runs.
  btCollisionDispatcher dispatcher{&config};
  btGhostPairCallback ghostPairs;
  VolumePairCache pairCache{kGroupVolume};
  VolumeAwareBroadphase broadphase{pairCache};
  btSequentialImpulseConstraintSolver solver;
  SyncedDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::unordered_map<const Collider*, ColliderRec*> colliderIndex;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::unordered_map<const RigidBody*, BodyRec*> bodyIndex;
  std::unordered_map<const GameObject*, std::unique_ptr<ObjectRec>> objects;
  std::vector<ObjectRec*> dirty;                     // moved or changed since the last sync
  std::vector<std::unique_ptr<ObjectRec>> released;  // gone while still in `dirty`
  std::vector<BodyRec*> rebuilds;                    // bodies whose compound waits for new parts
  std::vector<ColliderRec*> volumes;
  std::vector<ColliderRec*> lostVolumes;  // no longer volumes: their contacts end at the next step
  std::uint64_t motion = 0;
  std::uint64_t steps = 0;
  std::uint64_t motionAtLastTest = ~std::uint64_t{0};  // nothing moved since: no volume to test
  std::vector<std::unique_ptr<JointRec>> joints;
  std::map<PairKey, Pair> pairs;
  std::uint64_t pairsVersion = 0;  // grows with every pair that comes or goes
  std::size_t unindexedPairs = 0;  // pairs without an other record (scripted, rare)
  // What a volume's new test can take from its last one.
  struct Retest {
    bool all = true;          // the volume itself changed: every candidate is tested again
    std::uint64_t since = 0;  // the motion count of the last test
    std::vector<const btCollisionObject*> before;  // the candidates then
  };
  // Scratch space of the trigger pass, kept from step to step.
  std::vector<ColliderRec*> found;
  Retest retestScratch;
  std::vector<Event> eventRoom[3];  // enters, exits and stays
  // The pairs whose stays someone hears, and the counts they were listed at.
  std::vector<std::pair<PairKey, Pair*>> stays;
  struct {
    std::uint64_t version = ~std::uint64_t{0};
    std::uint64_t live = 0;
    std::uint64_t hierarchy = 0;
    std::uint64_t step = 0;
    bool skippedFresh = false;
  } staysAt;

  Impl();
  ~Impl();

  ColliderRec* findCollider(const Collider* c) const {
    auto it = colliderIndex.find(c);
    return it == colliderIndex.end() ? nullptr : it->second;
  }
  BodyRec* findBody(const RigidBody* b) const {
    auto it = bodyIndex.find(b);
    return it == bodyIndex.end() ? nullptr : it->second;
  }

  // The rigid body a collider moves with, as last synced.
  RigidBody* bodyOf(const Collider& c) const;
  // Whether any component on either side of the pair hears that trigger moment.
  bool heard(const Pair& pair, std::uint32_t moment) const;
  bool staysHeard(Pair& pair) const;
  // The pairs to hear stays in this step, in key order.
  const std::vector<std::pair<PairKey, Pair*>>& staysToDeliver(std::uint64_t step);

  // ---- objects

  ObjectRec& objectOf(GameObject& object);
  // Forgets the record once nothing of the object is left in the physics.
  void releaseIfEmpty(ObjectRec& rec);
  void queue(ObjectRec& rec);
  // The colliders on `root` and below look for the body they move with again (a body came or
  // went there); those that moved with `gone` stop at once.
  void reattachBelow(GameObject& root, const BodyRec* gone);

  // ---- bodies

  void addBodyToWorld(BodyRec& rec);

  void applyBodySettings(BodyRec& rec);

  void updateMass(BodyRec& rec);

  // Gives the body a new compound of its current parts (shape swaps clean the cached pairs).
  void rebuildShape(BodyRec& rec);
  void queueRebuild(BodyRec& rec);

  // ---- colliders

  void detach(ColliderRec& rec);
  // Takes the collider out of the physics for good.
  void forgetCollider(ColliderRec& rec);

  void attachStandalone(ColliderRec& rec);
  void removeStandalone(ColliderRec& rec);
  void updateBounds(ColliderRec& rec);

  static btTransform colliderPose(const Collider& c);
  // poseOf the body's transform, worked out again only after the transform changed.
  static const BodyRec& withPose(BodyRec& body);
  // The same, with the inverse of that pose worked out too.
  static const BodyRec& withInversePose(BodyRec& body);

  static btTransform partPose(const ColliderRec& rec, BodyRec& body);

  // Brings what moved or changed since the last sync in line with its components: shape,
  // trigger flag, rigid body it moves with, and pose. Nothing else is visited.
  void syncChanged();

  void syncObject(ObjectRec& rec);
  void syncCollider(ColliderRec& rec);
  void syncColliderPose(ColliderRec& rec);
  void syncBodyPose(BodyRec& rec);

  // ---- joints

  void connect(JointRec& rec);

  void disconnect(JointRec& rec);

  // Works out the body's broadphase bounds where it is now.
  void updateBounds(BodyRec& rec) {
    world.updateSingleAabb(rec.body.get());
    rec.boundsPose = rec.body->getWorldTransform();
    rec.boundsKnown = true;
  }
  void moved(ColliderRec& rec) { rec.movedAt = ++motion; }
  void moved(BodyRec& rec) { rec.movedAt = ++motion; }
  void wake(BodyRec& rec) {
    rec.movedInStep = steps;
    if (!rec.asleep) return;
    rec.asleep = false;
    rec.body->forceActivationState(DISABLE_DEACTIVATION);
  }
  // After a step: a kinematic body unmoved since the step before last has no velocity left.
  void sleepIfStill(BodyRec& rec) {
    if (rec.asleep || !rec.kinematic || rec.movedInStep + 2 > steps) return;
    rec.asleep = true;
    rec.body->forceActivationState(ISLAND_SLEEPING);
  }
  // The solver's gyroscopic term turns a body's spin; a body that does not spin (a rider, whose
  // rotation is frozen, or anything at rest) has none, so the solver is spared working it out.
  static void skipGyroscopicTermWhenStill(btRigidBody& body) {
    const int flags = body.getFlags();
    const int gyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (body.getAngularVelocity() == btVector3(0, 0, 0))
      body.setFlags(flags & ~gyroscopic);
    else
      body.setFlags(flags | gyroscopic);
  }
  void retest(ColliderRec& volume) {
    volume.retest = true;
    ++motion;
  }

  // ---- trigger volumes

  // The solid colliders overlapping a volume now (never parts of the volume's own body or object).
  void overlapsOf(ColliderRec& volume, const Retest& retest, std::vector<ColliderRec*>& found);
  // Whether the volume, its candidates or their poses changed since its last test, and if so
  // what the new test can take from the last one.
  bool needsTest(ColliderRec& volume, Retest& retest);
  // Takes out every pair the collider is in, collecting those that end as leaves.
  void dropPairsOf(const Collider& collider, std::vector<Event>* exits);
  // nullptr when the pair is there already.
  Pair* addPair(const PairKey& key, ColliderRec* volume, ColliderRec* other);
  void erasePair(std::map<PairKey, Pair>::iterator it);
};

}  // namespace sp
