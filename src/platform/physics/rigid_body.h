#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// Makes its object take part in the simulation. A dynamic body (isKinematic false) is moved by
// gravity, forces, collisions and joints and drives its object's transform; a kinematic body
// follows its object's transform and pushes dynamic bodies without being pushed. Its shape is
// made of the solid colliders on its object and on descendants without a rigid body of their own.
class RigidBody : public Component {
 public:
  float mass = 1.0f;
  bool isKinematic = false;
  bool freezeRotation = false;
  bool useGravity = true;
  float drag = 0.0f;          // linear damping, 0..1 per second
  float angularDrag = 0.05f;  // angular damping, 0..1 per second

  glm::vec3 velocity() const { return velocity_; }
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const { return angularVelocity_; }  // radians per second
  void setAngularVelocity(const glm::vec3& v);
  // A force (mass x acceleration) applied at the centre during the next physics step. Ignored by
  // kinematic bodies.
  void addForce(const glm::vec3& force);
  // An instant change of momentum at the next physics step. Ignored by kinematic bodies.
  void addImpulse(const glm::vec3& impulse);

  void setKinematic(bool kinematic) { isKinematic = kinematic; }

  void onEnabled() override;
  void onDisabled() override;
  static void describe(TypeBuilder<RigidBody>& t);

 private:
  friend class PhysicsWorld;
  // What the next step has to pass on, first: the step reads these flags for every body, and a
  // body with none set is left at that.
  bool velocityDirty_ = false;
  bool angularVelocityDirty_ = false;
  bool pushPending_ = false;  // a force or an impulse
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 pendingForce_{0.0f};
  glm::vec3 pendingImpulse_{0.0f};
};

}  // namespace sp
