/*
 * Runs the enemy's cycle in the physics step: take up an alert, pass it to the fellows, chase or
 * shoot, then test for death. Alerts arrive as flags from Damage, from a fellow or from pursue
 * itself and are acted on at the next step. The order counts, since later calls override the rifle
 * pose, gun and animator flags set by earlier ones.
 */
#include "combat/enemy_ai.h"

#include "combat/enemy_soldier_describe.h"
#include "combat/muzzle_fire.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/packages/nav_agent.h"
#include "platform/packages/path_follower.h"

namespace sp {

void EnemyAI::onFixedUpdate() {
  // The flag is used up here, but pursue sets it again while he is after the player.
  // fellowDetected is not cleared here, so the fellows are alerted again in the following steps.
  if (alertCheck) {
    playerDetected = true;
    changeAnimatorBool("playerDetected", true);
    snapRifle(run, "run anchor");
    alertCheck = false;
    fellowDetected = true;
  }
  if (fellowDetected) alertFellows();
  refreshTarget();
  if (isDead)
    setGunShow(false);
  else
    pursue();
  checkDeath();
}

void EnemyAI::pursue() {
  if (!measureDistance()) return;
  // Once he has noticed the player, he keeps chasing even beyond detectionDistance.
  if (distance > detectionDistance && !playerDetected) return;
  playerDetected = true;
  changeAnimatorBool("playerDetected", true);
  alertCheck = true;

  const glm::vec3 goal = target->transform().position();
  stopPatrol();
  NavAgent* nav = agent();
  const bool inRange = distance <= shootingDistance;
  // In range the agent ends the step switched off. One that is off already is left off and only
  // drops its path, which is all that switching it on and off again would leave behind.
  if (nav && inRange && !nav->enabled()) {
    nav->resetPath();
  } else if (nav) {
    nav->setEnabled(true);
    nav->setDestination(goal);
  }
  setKinematic(false);
  face(goal);

  if (!inRange) {
    if (nav) nav->setEnabled(true);
    changeAnimatorBool("isClose", false);
    snapRifle(run, "run anchor");
    setGunShow(false);
    setKinematic(false);
  } else {
    if (nav) nav->setEnabled(false);
    changeAnimatorBool("isClose", true);
    snapRifle(shooting, "shooting anchor");
    setGunShow(true);
    setKinematic(true);
  }
}

void EnemyAI::checkDeath() {
  const auto bar = healthBarValue();
  // A bar at 1 or below counts as dead, and oneTimeCheck lets the death run once. Without a bar
  // value he does not die here.
  if (!bar || *bar > 1 || oneTimeCheck) return;
  const bool headshot = takeHeadshot();
  setGunShow(false);
  changeAnimatorBool(headshot ? "isHeadshot" : "isDead", true);
  setHealthBarActive(false);
  disableBoxCollider();
  if (PathFollower* follower = patrol()) follower->setEnabled(false);
  setAgentEnabled(false);
  setKinematic(true);
  const int count = countKill();
  if (headshot) {
    logInfo("EnemyDeath{}", count);
    invoke("headShotText", kHeadShotTextDelay);
  } else {
    logInfo("EnemyDeath : {}", count);
  }
  isDead = true;
  invoke("destroyBody", kRemoveDelay);
  play(zombieDeathSound);
  oneTimeCheck = true;
}

void EnemyAI::Damage(int /*damageAmount*/) {
  stopPatrol();
  alertCheck = true;
  fellowDetected = true;
  setGunShow(false);
  play(zombieHitSound);
  refreshTarget();
  setHealthBarActive(true);
}

// Damage ignores the amount, so it is taken off the bar here; 40 less 39 leaves 1, which
// checkDeath takes as death.
void EnemyAI::onHit(int damage) {
  Damage(damage);
  if (const auto bar = healthBarValue()) setHealthBarValue(*bar - static_cast<float>(damage));
}

void EnemyAI::notHitted() {
  changeAnimatorBool("isHit", false);
  setGunShow(true);
}

void EnemyAI::stopPatrol() {
  if (PathFollower* follower = patrol()) follower->stop();
}

void EnemyAI::describe(TypeBuilder<EnemyAI>& t) {
  describeSoldier(t);
  t.field("shootingDistance", &EnemyAI::shootingDistance);
  t.field("shooting", &EnemyAI::shooting);
  t.op("notHitted", &EnemyAI::notHitted);
}

namespace {
const AutoRegister<EnemyAI> reg("EnemyAI");
}  // namespace

}  // namespace sp
