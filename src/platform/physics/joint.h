#pragma once

#include <glm/vec3.hpp>

#include <limits>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;
class RigidBody;

// A ball joint that pins the rigid body on its object to another body (or to the world where it
// stands when connectedBody is empty) at `anchor`, a point in the object's own frame. When the
// force the joint has to apply in one physics step exceeds breakForce, the joint breaks: it is
// removed, and every component of its object receives onJointBreak with that force, once.
class Joint : public Component {
 public:
  Handle<RigidBody> connectedBody;
  glm::vec3 anchor{0.0f};
  float breakForce = std::numeric_limits<float>::infinity();

  bool broken() const { return broken_; }

  void onEnabled() override;
  void onDisabled() override;
  static void describe(TypeBuilder<Joint>& t);

 private:
  friend class PhysicsWorld;
  bool broken_ = false;
};

}  // namespace sp
