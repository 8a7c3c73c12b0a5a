#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// Moves the rider (or, mounted, the horse) by the joystick's virtual axes, relative to the
// camera's heading: up on the stick is away from the camera. On foot it runs at runSpeed; while
// strafing it keeps facing the camera's heading and, with walkByDefaultWhileStrafing, walks.
// A dynamic rigid body is moved by its velocity (so walls and gravity hold), an object without a
// rigid body by its transform; a kinematic body stands still.
class RiderMotor : public Component {
 public:
  Handle<GameObject> camera;  // empty: world axes
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float runSpeed = 5.0f;
  float walkSpeed = 2.0f;
  bool walkByDefaultWhileStrafing = false;
  bool strafing = false;

  void setWalkByDefaultWhileStrafing(bool walk) { walkByDefaultWhileStrafing = walk; }
  void setStrafing(bool strafe) { strafing = strafe; }
  // The world-space velocity the stick asks for this frame.
  glm::vec3 desiredVelocity() const;

  void onUpdate() override;
  void onFixedUpdate() override;
  static void describe(TypeBuilder<RiderMotor>& t);

 private:
  // What the stick moves now: the rider, the horse under it, or nothing once it is dead.
  GameObject* mover() const;

  bool wasMoving_ = false;
  Handle<GameObject> driven_;
};

}  // namespace sp
