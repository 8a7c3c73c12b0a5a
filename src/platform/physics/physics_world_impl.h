#pragma once

// The Bullet side of the physics world: one record per collider, rigid body and joint, brought in
// line with the components before each step and each query.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/log.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/physics_world.h"

namespace sp {

class Collider;
class Joint;
class RigidBody;

inline constexpr std::size_t kMaxDebugLines = 1024;
inline constexpr float kMaxRayLength = 1e6f;
inline constexpr float kMinMass = 1e-3f;

// Broadphase groups. Volumes take part in no pairs of the simulation; they are queried.
inline constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
inline constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
inline constexpr int kGroupVolume = btBroadphaseProxy::SensorTrigger;
inline constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupKinematic;
inline constexpr int kMaskOthers = kGroupDynamic;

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
    ProblemLog problems;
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

  ~Impl();

  ColliderRec* findCollider(const Collider* c) const {
    auto it = colliderIndex.find(c);
    return it == colliderIndex.end() ? nullptr : it->second;
  }
  BodyRec* findBody(const RigidBody* b) const {
    auto it = bodyIndex.find(b);
    return it == bodyIndex.end() ? nullptr : it->second;
  }

  // ---- bodies

  void addBodyToWorld(BodyRec& rec);

  void applyBodySettings(BodyRec& rec);

  void updateMass(BodyRec& rec);

  // Gives the body a new compound of its current parts (shape swaps clean the cached pairs).
  void rebuildShape(BodyRec& rec);

  // ---- colliders

  void detach(ColliderRec& rec);

  void attachStandalone(ColliderRec& rec);

  static btTransform colliderPose(const Collider& c);

  btTransform partPose(const ColliderRec& rec, const BodyRec& body) const;

  // Brings every record in line with its component: shape, trigger flag, rigid body it moves
  // with, and pose.
  void reconcile();

  void syncBodyPose(BodyRec& rec);

  void syncPoses();

  // ---- joints

  void connect(JointRec& rec);

  void disconnect(JointRec& rec);

  // ---- trigger volumes

  // The solid colliders overlapping a volume now (never parts of the volume's own body or object).
  std::vector<ColliderRec*> overlapsOf(ColliderRec& volume);
};

}  // namespace sp
