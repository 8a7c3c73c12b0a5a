#include "platform/physics/physics_world.h"

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"

namespace sp {

struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3&, const glm::vec3&, float,
                                            TriggerQuery) {
  return std::nullopt;
}

void PhysicsWorld::drawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec3& colour) {
  debugLines_.push_back({start, end, colour, engine_.time().frameCount});
}

void PhysicsWorld::drawRay(const glm::vec3& start, const glm::vec3& direction,
                           const glm::vec3& colour) {
  drawLine(start, start + direction, colour);
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
  gravity_ = gravity;
}

bool PhysicsWorld::simulateTriggerEnter(GameObject&, GameObject&) {
  return false;
}
bool PhysicsWorld::simulateTriggerExit(GameObject&, GameObject&) {
  return false;
}
bool PhysicsWorld::inContact(const Collider&, const Collider&) const {
  return false;
}
void PhysicsWorld::addCollider(Collider&) {}
void PhysicsWorld::removeCollider(Collider&) {}
void PhysicsWorld::addBody(RigidBody&) {}
void PhysicsWorld::removeBody(RigidBody&) {}
void PhysicsWorld::addJoint(Joint&) {}
void PhysicsWorld::removeJoint(Joint&) {}
void PhysicsWorld::physicsStep(float) {}
void PhysicsWorld::componentRemoved(Component&) {}

}  // namespace sp
