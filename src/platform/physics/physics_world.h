#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

class btCollisionWorld;
class btRigidBody;

namespace sp {

class Collider;
class Joint;
class RigidBody;

// The closest thing a ray met. The pointers are valid for the rest of the frame.
struct RayHit {
  GameObject* object = nullptr;  // the collider's object
  Collider* collider = nullptr;
  std::string tag;  // the tag of the collider's object
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0;
  RigidBody* rigidBody = nullptr;  // the body the collider moves with, if any
};

enum class TriggerQuery { Ignore, Collide };

struct DebugLine {
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  glm::vec3 colour{1.0f};
  std::int64_t frame = 0;
};

// The physics of one engine, on Bullet: colliders, trigger volumes, ray casts, rigid bodies and
// joints. Reached through engine.system<PhysicsWorld>(). Everything advances in the engine's
// physics steps only (none run at time scale 0), and a run is deterministic.
class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The closest solid collider along the ray within maxDistance (trigger volumes only when asked).
  // A ray that starts inside a collider does not hit that collider; colliders on `ignore` and its
  // descendants are passed through. Uses the transforms as they are now.
  std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance, TriggerQuery triggers = TriggerQuery::Ignore,
                                const GameObject* ignore = nullptr);

  // Development lines (headless: recorded, never drawn); the newest 1024 are kept.
  void drawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec3& colour);
  void drawRay(const glm::vec3& start, const glm::vec3& direction, const glm::vec3& colour);
  // Oldest first.
  const std::vector<DebugLine>& debugLines() const;
  void clearDebugLines() {
    debugLines_.clear();
    oldestDebugLine_ = 0;
  }

  glm::vec3 gravity() const { return gravity_; }
  void setGravity(const glm::vec3& gravity);

  // For scripts and tests: the trigger moments the physics would give when `other` comes into
  // (or goes out of) the trigger volume on `volume`. A pair entered this way stays inside (with
  // stays every step) until it is exited the same way or a collider goes away. False, with an
  // error line, when `volume` has no trigger collider or `other` has no collider.
  bool simulateTriggerEnter(GameObject& volume, GameObject& other);
  bool simulateTriggerExit(GameObject& volume, GameObject& other);
  // Whether the two colliders are inside each other as far as trigger moments go.
  bool inContact(const Collider& volume, const Collider& other) const;

  // The Bullet world underneath, for benchmarks that compare with Bullet's own queries. It is in
  // line with the components only after a step or a ray cast.
  btCollisionWorld& bulletWorld();

  // ---- called by the physics components
  void addCollider(Collider& collider);
  void refreshCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addBody(RigidBody& body);
  void removeBody(RigidBody& body);
  void addJoint(Joint& joint);
  void removeJoint(Joint& joint);

  // ---- EngineSystem
  void physicsStep(float step) override;
  void componentRemoved(Component& component) override;

 private:
  struct Impl;
  friend class SyncedDynamicsWorld;  // reads the bodies' records in its bounds pass
  enum class Contact { Enter, Stay, Exit };
  void breakJoints();
  static void passOnMotion(RigidBody& rb, btRigidBody& body, bool kinematic);
  void reportTriggers();
  void deliver(const Handle<Component>& volume, const Handle<Component>& other, Contact moment);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  // A ring once full: a new line takes the oldest one's slot, and the reader puts them in order.
  mutable std::vector<DebugLine> debugLines_;
  mutable std::size_t oldestDebugLine_ = 0;
};

}  // namespace sp
