#include "platform/packages/shooter_input.h"

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"

namespace sp {

bool ShooterInput::aiming() const {
  return alwaysAim;
}

void ShooterInput::triggerBlock() {
  blockUntil_ = engine().time().gameTime + blockDuration;
}

bool ShooterInput::blocking() const {
  return engine().time().gameTime < blockUntil_;
}

bool ShooterInput::shoot() {
  ++shots_;
  return false;
}

void ShooterInput::onUpdate() {}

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
  t.op("setAlwaysAim", &ShooterInput::setAlwaysAim);
  t.op("triggerBlock", &ShooterInput::triggerBlock);
  t.op("shoot", &ShooterInput::shoot);
}

namespace {
const AutoRegister<ShooterInput> reg("ShooterInput");
}  // namespace

}  // namespace sp
