#include "platform/packages/rider_motor.h"

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/packages/horse.h"
#include "platform/packages/rider_controller.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/rigid_body.h"

namespace sp {
namespace {

constexpr float kDeadZone = 1e-3f;

// The camera's heading on the ground (world forward without a camera or when it looks straight
// down or up).
glm::vec3 headingOf(const GameObject* camera) {
  if (!camera) return {0, 0, 1};
  glm::vec3 f = camera->transform().forward();
  f.y = 0;
  if (glm::length(f) < kDeadZone) {
    f = camera->transform().up();
    f.y = 0;
  }
  return glm::length(f) < kDeadZone ? glm::vec3(0, 0, 1) : glm::normalize(f);
}

RigidBody* liveBodyOf(GameObject& object) {
  auto* body = object.getComponent<RigidBody>();
  return body && body->isActiveAndEnabled() ? body : nullptr;
}

}  // namespace

glm::vec3 RiderMotor::desiredVelocity() const {
  const VirtualInput& input = VirtualInput::of(engine());
  glm::vec2 stick{input.axis(horizontalAxis), input.axis(verticalAxis)};
  if (glm::length(stick) < kDeadZone) return glm::vec3(0.0f);
  if (glm::length(stick) > 1) stick = glm::normalize(stick);
  const glm::vec3 forward = headingOf(camera.get());
  const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
  const auto* controller = getComponent<RiderController>();
  const Horse* horse = controller ? controller->mountedHorse() : nullptr;
  float speed = strafing && walkByDefaultWhileStrafing ? walkSpeed : runSpeed;
  if (horse) speed = horse->speed;
  return (right * stick.x + forward * stick.y) * speed;
}

GameObject* RiderMotor::mover() const {
  auto* controller = getComponent<RiderController>();
  if (controller && controller->isDead()) return nullptr;
  Horse* horse = controller ? controller->mountedHorse() : nullptr;
  return horse ? &horse->gameObject() : &gameObject();
}

// A dynamic body gets the stick's velocity every physics step, so that friction does not wear it
// down between frames.
void RiderMotor::onFixedUpdate() {
  GameObject* target = mover();
  // A mover left behind (the horse after a dismount) is not driven on.
  if (GameObject* last = driven_.get(); last && last != target && wasMoving_) {
    if (RigidBody* left = liveBodyOf(*last); left && !left->isKinematic)
      left->setVelocity({0, left->velocity().y, 0});
    wasMoving_ = false;
  }
  driven_ = Handle<GameObject>(target);
  RigidBody* body = target ? liveBodyOf(*target) : nullptr;
  if (!body || body->isKinematic) return;
  const glm::vec3 velocity = desiredVelocity();
  const bool moving = glm::length(velocity) > 0;
  // Only the stick's own push is taken back when it is let go; other pushes stay.
  if (moving || wasMoving_) {
    const glm::vec3 v = body->velocity();
    body->setVelocity({velocity.x, v.y, velocity.z});
  }
  wasMoving_ = moving;
}

void RiderMotor::onUpdate() {
  const float dt = engine().deltaTime();
  GameObject* target = mover();
  if (dt <= 0 || !target) return;
  RigidBody* body = liveBodyOf(*target);
  if (body && body->isKinematic) return;  // held where it is, as at the end of a mission
  const bool mounted = target != &gameObject();
  const glm::vec3 velocity = desiredVelocity();
  const bool moving = glm::length(velocity) > 0;
  if (moving && !body) target->transform().translate(velocity * dt);
  if (strafing && !mounted)
    target->transform().setRotation(lookRotation(headingOf(camera.get())));
  else if (moving)
    target->transform().setRotation(lookRotation(glm::normalize(velocity)));
}

void RiderMotor::describe(TypeBuilder<RiderMotor>& t) {
  t.field("camera", &RiderMotor::camera);
  t.field("horizontalAxis", &RiderMotor::horizontalAxis);
  t.field("verticalAxis", &RiderMotor::verticalAxis);
  t.field("runSpeed", &RiderMotor::runSpeed);
  t.field("walkSpeed", &RiderMotor::walkSpeed);
  t.field("walkByDefaultWhileStrafing", &RiderMotor::walkByDefaultWhileStrafing);
  t.field("strafing", &RiderMotor::strafing);
  t.op("setWalkByDefaultWhileStrafing", &RiderMotor::setWalkByDefaultWhileStrafing);
  t.op("setStrafing", &RiderMotor::setStrafing);
}

namespace {
const AutoRegister<RiderMotor> reg("RiderMotor");
}  // namespace

}  // namespace sp
