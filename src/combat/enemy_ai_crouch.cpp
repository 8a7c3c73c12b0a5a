/*
 * Takes up alerts, then fights, then tests for death, once a frame. holdPosition only turns him
 * and switches between rising and staying down by distance. Damage works on currentHealth and
 * copies it to the bar, and checkDeath reads the bar alone.
 */
#include "combat/enemy_ai_crouch.h"

#include "combat/enemy_soldier_describe.h"
#include "platform/engine/log.h"
#include "platform/engine/saturating.h"

namespace sp {

void EnemyAICrouch::onUpdate() {
  if (alertCheck) {
    playerDetected = true;
    snapRifle(run, "run anchor");
    alertCheck = false;
    fellowDetected = true;
  }
  if (fellowDetected) alertFellows();
  refreshTarget();
  if (isDead) {
    setGunShow(false);
    switchOffOwnReceiver();
  } else {
    holdPosition();
  }
  checkDeath();
}

void EnemyAICrouch::holdPosition() {
  if (!measureDistance()) return;
  if (distance > detectionDistance && !playerDetected) return;
  playerDetected = true;
  changeAnimatorBool("playerDetected", true);
  // Set in each frame of contact, so the next update takes up the alert again and sets
  // fellowDetected.
  alertCheck = true;
  setKinematic(false);
  faceTarget();
  if (distance <= shootingDistance) {
    changeAnimatorBool("isClose", true);
    setGunShow(true);
    setKinematic(true);
  } else {
    changeAnimatorBool("isClose", false);
    setGunShow(false);
    setKinematic(false);
  }
}

void EnemyAICrouch::checkDeath() {
  const auto bar = healthBarValue();
  if (!bar || *bar > 1 || oneTimeCheck) return;
  dieCountingFirst(false);
}

void EnemyAICrouch::Damage(int damageAmount) {
  fellowDetected = true;
  setGunShow(false);
  play(zombieHitSound);
  alertCheck = true;
  refreshTarget();
  setHealthBarActive(true);
  // Saturating, so extreme amounts stop at the int limits instead of wrapping. From 100, a hit of
  // 99 leaves 1, enough for checkDeath.
  currentHealth = saturatingSub(currentHealth, damageAmount);
  setHealthBarValue(static_cast<float>(currentHealth));
  // A pending headshot suppresses the hit animation, though notHitted is still scheduled and shows
  // the gun; onUpdate hides it again while isDead is set.
  if (!headshotPending()) {
    logInfo("isHit");
    changeAnimatorBool("isHit", true);
  }
  invoke("notHitted", kHitReactionTime);
}

void EnemyAICrouch::notHitted() {
  changeAnimatorBool("isHit", false);
  setGunShow(true);
}

void EnemyAICrouch::describe(TypeBuilder<EnemyAICrouch>& t) {
  describeSoldier(t);
  t.field("shootingDistance", &EnemyAICrouch::shootingDistance);
  t.field("currentHealth", &EnemyAICrouch::currentHealth);
  t.op("notHitted", &EnemyAICrouch::notHitted);
  t.schedules({"notHitted"});
}

namespace {
const AutoRegister<EnemyAICrouch> reg("EnemyAICrouch");
}  // namespace

}  // namespace sp
