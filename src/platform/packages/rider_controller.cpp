#include "platform/packages/rider_controller.h"

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/packages/horse.h"
#include "platform/physics/rigid_body.h"

namespace sp {

bool RiderController::mount() {
  return false;
}

bool RiderController::dismount() {
  return false;
}

void RiderController::toggleMount() {
  if (mounted_)
    dismount();
  else
    mount();
}

void RiderController::receiveDamage(const DamageRecord& record) {
  currentHealth -= record.amount;
  notify(onReceiveDamage, record);
  checkDeath();
}

void RiderController::onHit(int damage) {
  DamageRecord record;
  record.receiver = Handle<GameObject>(&gameObject());
  record.amount = damage;
  receiveDamage(record);
}

void RiderController::onStart() {}

void RiderController::onUpdate() {
  checkDeath();
}

void RiderController::checkDeath() {
  if (dead_ || currentHealth > 0) return;
  dead_ = true;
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
  t.field("onReceiveDamage", &RiderController::onReceiveDamage);
  t.op("mount", &RiderController::mount);
  t.op("dismount", &RiderController::dismount);
  t.op("toggleMount", &RiderController::toggleMount);
}

namespace {
const AutoRegister<RiderController> reg("RiderController");
}  // namespace

}  // namespace sp
