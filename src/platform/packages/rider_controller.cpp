/*
 * Seats a rider on a horse, sets him back on the ground, and turns lost health into a single
 * death. Mounting and dismounting keep the object's parent, the horse's link to its rider and the
 * mounted flag in step, and the Animator's "Mount" bool mirrors that flag. Health can fall through
 * receiveDamage or by a direct write to the field, so death is checked after each hit and again on
 * every update. A dead rider can no longer mount, but dismounting still works.
 */
#include "platform/packages/rider_controller.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdint>

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/saturating.h"
#include "platform/packages/horse.h"
#include "platform/physics/rigid_body.h"

namespace sp {
namespace {
constexpr float kDismountSide = 1.5f;  // how far beside the horse the rider lands
}  // namespace

Horse* RiderController::mountedHorse() const {
  return mounted_ ? horse.get() : nullptr;
}

bool RiderController::mount() {
  if (mounted_ || dead_) return false;
  Horse* h = horse.get();
  if (!h || !h->isActiveAndEnabled()) {
    logInfo("Rider \"{}\": no horse to mount", gameObject().name());
    return false;
  }
  // Only a different rider blocks the saddle; a link that already names this one is let through.
  if (RiderController* other = h->rider(); other && other != this) return false;
  if (glm::distance(transform().position(), h->transform().position()) > mountDistance) {
    logInfo("Rider \"{}\": the horse is too far to mount", gameObject().name());
    return false;
  }
  // In the saddle the rider's colliders become part of the horse's body.
  if (auto* body = getComponent<RigidBody>()) {
    // Remembered so that dismount restores this state: a body that was already disabled stays
    // disabled.
    bodyWasEnabled_ = body->enabled();
    body->setEnabled(false);
  }
  // Must be read before setParent replaces it, since dismount hands the object back to this
  // parent.
  formerParent_ = Handle<GameObject>(gameObject().parent());
  gameObject().setParent(&h->seatObject(), false);
  transform().setLocalPosition(glm::vec3(0.0f));
  transform().setLocalRotation(glm::quat(1, 0, 0, 0));
  h->rider_ = Handle<RiderController>(this);
  mounted_ = true;
  setMountFlag(true);
  runBindings(onMountChanged, gameObject().name());
  return true;
}

bool RiderController::dismount() {
  if (!mounted_) return false;
  Horse* h = horse.get();
  // The rider's own place and heading serve as the fallback when the horse no longer exists.
  glm::vec3 place = transform().position();
  glm::vec3 heading = transform().forward();
  if (h) {
    place = h->transform().position() + h->transform().right() * kDismountSide;
    heading = h->transform().forward();
    h->rider_ = {};
  }
  gameObject().setParent(formerParent_.get(), true);
  transform().setPosition(place);
  heading.y = 0;
  // Dropping y keeps the rider upright: (0.6, 0.8, 0) becomes (1, 0, 0). A nearly vertical heading
  // leaves no length to normalize, so the rotation is then left alone.
  if (glm::length(heading) > 1e-4f) transform().setRotation(lookRotation(glm::normalize(heading)));
  if (auto* body = getComponent<RigidBody>()) body->setEnabled(bodyWasEnabled_);
  mounted_ = false;
  setMountFlag(false);
  runBindings(onMountChanged, gameObject().name());
  return true;
}

void RiderController::toggleMount() {
  if (mounted_)
    dismount();
  else
    mount();
}

// A negative amount counts as 0, so a hit cannot heal. Health 30 with amount 50 gives max(-20, 0)
// = 0; health -5 with amount 10 gives max(-15, -5) = -5.
void RiderController::receiveDamage(const DamageRecord& record) {
  // Damage takes the health down to 0 at most (a value already below stays where it is).
  currentHealth = std::max(saturatingSub(currentHealth, std::max(0, record.amount)),
                           std::min(currentHealth, 0));
  // Raised before the death check, so on a killing hit the listeners see the lowered health while
  // isDead() is still false.
  notify(onReceiveDamage, record);
  checkDeath();
}

void RiderController::onHit(int damage) {
  DamageRecord record;
  record.receiver = Handle<GameObject>(&gameObject());
  record.amount = damage;
  receiveDamage(record);
}

void RiderController::onStart() {
  setMountFlag(mounted_);
}

void RiderController::onUpdate() {
  checkDeath();
}

void RiderController::checkDeath() {
  if (dead_ || currentHealth > 0) return;
  // Set before the bindings run, so a binding that leads back here cannot start a second death.
  dead_ = true;
  if (auto* animator = getComponent<Animator>()) animator->setBool("isDead", true);
  logInfo("Rider \"{}\" died", gameObject().name());
  // Loops over a copy, so a binding may change onDeath meanwhile; a failing one is logged and the
  // rest still run.
  for (const auto& binding : std::vector<OpBinding>(onDeath))
    if (auto error = binding.run(); !error.empty()) logError("Rider death: {}", error);
}

void RiderController::setMountFlag(bool mounted) {
  if (auto* animator = getComponent<Animator>()) animator->setBool("Mount", mounted);
}

void RiderController::describe(TypeBuilder<RiderController>& t) {
  t.field("maxHealth", &RiderController::maxHealth);
  t.field("currentHealth", &RiderController::currentHealth);
  t.field("horse", &RiderController::horse);
  t.field("mountDistance", &RiderController::mountDistance);
  t.field("onDeath", &RiderController::onDeath);
  t.field("onMountChanged", &RiderController::onMountChanged);
  t.field("onReceiveDamage", &RiderController::onReceiveDamage);
  t.op("mount", &RiderController::mount);
  t.op("dismount", &RiderController::dismount);
  t.op("toggleMount", &RiderController::toggleMount);
}

namespace {
const AutoRegister<RiderController> reg("RiderController");
}  // namespace

}  // namespace sp
