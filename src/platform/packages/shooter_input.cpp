/*
 * Turns a held virtual button into timed ray shots that damage, push and report what they hit.
 * onUpdate is the gate: it stops for halted time or a dead rider, passes the aiming state to the
 * Animator and keeps the fire rate before calling shoot. shoot checks none of this, so a direct
 * call fires at once and leaves the next timed shot where it was. Blocking is a separate timer on
 * the same game clock.
 */
#include "platform/packages/shooter_input.h"

#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/packages/horse.h"
#include "platform/packages/rider_controller.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sp {
namespace {
const glm::vec3 kShotColour{1, 0, 0};
}  // namespace

bool ShooterInput::aiming() const {
  return alwaysAim || VirtualInput::of(engine()).button(shootButton);
}

void ShooterInput::triggerBlock() {
  // A repeated call restarts the block instead of adding to it: with 0.5 s, calls at 10.0 and 10.3
  // end it at 10.8.
  blockUntil_ = engine().time().gameTime + blockDuration;
  if (auto* animator = getComponent<Animator>()) animator->setTrigger("Block");
}

bool ShooterInput::blocking() const {
  return engine().time().gameTime < blockUntil_;
}

bool ShooterInput::shoot() {
  // Counted before the ray is cast, so misses count too.
  ++shots_;
  if (auto* animator = getComponent<Animator>()) animator->setTrigger("Shoot");
  if (AudioSource* report = shotSound.get()) report->play();
  const GameObject& from = aim ? *aim.get() : gameObject();
  const glm::vec3 origin = from.transform().position();
  const glm::vec3 direction = from.transform().forward();
  // The rider's own colliders, and the horse under a mounted rider, never stop the shot.
  const GameObject* self = &gameObject();
  if (const auto* controller = getComponent<RiderController>())
    if (const Horse* horse = controller->mountedHorse()) self = &horse->gameObject();

  PhysicsWorld& physics = engine().system<PhysicsWorld>();
  physics.drawRay(origin, direction * range, kShotColour);
  const auto hit = physics.raycast(origin, direction, range, TriggerQuery::Ignore, self);
  // A miss leaves lastHit_ at the point of the earlier hit.
  if (!hit) return false;
  lastHit_ = hit->point;

  DamageRecord record;
  record.receiver = Handle<GameObject>(hit->object);
  record.sender = Handle<GameObject>(&gameObject());
  record.amount = damage;
  record.point = hit->point;
  record.normal = hit->normal;
  // The push goes against the surface normal, into the surface, and not along the shot's
  // direction.
  if (hit->rigidBody && hitForce != 0) hit->rigidBody->addForce(-hit->normal * hitForce);
  // The receivers run before onDamageHit is raised, so its bindings come after the damage was
  // delivered.
  deliverHit(*hit->object, damage);
  notify(onDamageHit, record);
  return true;
}

void ShooterInput::onUpdate() {
  if (engine().deltaTime() <= 0) return;
  const auto* controller = getComponent<RiderController>();
  if (controller && controller->isDead()) return;
  if (auto* animator = getComponent<Animator>()) animator->setBool("IsAiming", aiming());
  const double now = engine().time().gameTime;
  // The small tolerance absorbs rounding in the summed times: a shot due at 0.6 fires at
  // 0.59999999 instead of waiting another frame.
  if (!VirtualInput::of(engine()).button(shootButton) || now + 1e-7 < nextShot_) return;
  // Counted from this frame and not from the missed due time, so a slow frame causes no burst: at
  // rate 0.2, a shot at 0.25 puts the next at 0.45.
  nextShot_ = now + fireRate;
  shoot();
}

void ShooterInput::describe(TypeBuilder<ShooterInput>& t) {
  t.field("alwaysAim", &ShooterInput::alwaysAim);
  t.field("aim", &ShooterInput::aim);
  t.field("shootButton", &ShooterInput::shootButton);
  t.field("range", &ShooterInput::range);
  t.field("damage", &ShooterInput::damage);
  t.field("fireRate", &ShooterInput::fireRate);
  t.field("hitForce", &ShooterInput::hitForce);
  t.field("blockDuration", &ShooterInput::blockDuration);
  t.field("onDamageHit", &ShooterInput::onDamageHit);
  t.field("shotSound", &ShooterInput::shotSound);
  t.op("setAlwaysAim", &ShooterInput::setAlwaysAim);
  t.op("triggerBlock", &ShooterInput::triggerBlock);
  t.op("shoot", &ShooterInput::shoot);
}

namespace {
const AutoRegister<ShooterInput> reg("ShooterInput");
}  // namespace

}  // namespace sp
