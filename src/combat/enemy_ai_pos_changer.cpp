/*
 * Steps alerts, fighting and the death test in each frame, while the longer phases run on delayed
 * calls. startBout leads after 4 s to changeState, which sends him to the next position, and 2.3 s
 * later changeStateToCrouch allows another bout. The flags enemyShootTimeCheck, lookAtPlayer and
 * detectedOnHit tell the per-frame code which phase is on.
 */
#include "combat/enemy_ai_pos_changer.h"

#include "combat/enemy_soldier_describe.h"
#include "platform/engine/log.h"
#include "platform/engine/saturating.h"
#include "platform/packages/nav_agent.h"

namespace sp {

void EnemyAIPOSChanger::onUpdate() {
  if (alertCheck) {
    playerDetected = true;
    // engage replaces this run pose with the shooting pose when lookAtPlayer is set, so this has
    // to come first.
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
    engage();
  }
  const auto bar = healthBarValue();
  if (bar && *bar <= 1 && !oneTimeCheck) die();
}

void EnemyAIPOSChanger::engage() {
  if (!measureDistance()) return;
  if (distance > detectionDistance && !playerDetected) return;
  playerDetected = true;
  changeAnimatorBool("playerDetected", true);
  alertCheck = true;
  setKinematic(false);
  // lookAtPlayer is off while he runs between positions, so the heading given by goTo is not
  // overwritten.
  if (lookAtPlayer) {
    faceTarget();
    snapRifle(shooting, "shooting anchor");
  }
  if (distance <= solider) {
    // One bout at a time: the flag stays set for the bout and the run after it, 4 + 2.3 = 6.3 s,
    // before a new one may begin.
    if (!enemyShootTimeCheck) startBout();
    setKinematic(true);
  } else {
    logInfo("check2");
    // detectedOnHit is never cleared in this class, so he runs to hide at most once.
    if (!detectedOnHit) runToHide();
  }
}

void EnemyAIPOSChanger::startBout() {
  logInfo("checkState1");
  lookAtPlayer = true;
  faceTarget();
  changeAnimatorBool("playerDetected", true);
  changeAnimatorBool("isClose", true);
  setGunShow(true);
  setAgentEnabled(false);
  invoke("changeState", kBoutLength);
  enemyShootTimeCheck = true;
  alertCheck = true;
}

void EnemyAIPOSChanger::runToHide() {
  setGunShow(false);
  changeAnimatorBool("playerDetected", true);
  changeAnimatorBool("isClose", false);
  goTo(hide, "hiding place");
  snapRifle(run, "run anchor");
  detectedOnHit = true;
  invoke("detectedOutofRange", kHideLength);
}

// Enables the agent toward `place` and turns to it.
void EnemyAIPOSChanger::goTo(const Handle<GameObject>& place, const char* placeName) {
  // The agent is switched on again because startBout and detectedOutofRange turn it off. With no
  // agent he only turns toward the place.
  NavAgent* nav = agent();
  if (nav) nav->setEnabled(true);
  GameObject* spot = place.get();
  if (!spot) {
    problems_.errorText(
        fmt::format("Enemy \"{}\": no {}; he stays where he is", gameObject().name(), placeName));
    return;
  }
  if (nav) nav->setDestination(spot->transform().position());
  face(spot->transform().position());
}

void EnemyAIPOSChanger::detectedOutofRange() {
  logInfo("check1");
  changeAnimatorBool("playerDetected", true);
  changeAnimatorBool("isClose", true);
  setGunShow(false);
  setAgentEnabled(false);
  faceTarget();
  setKinematic(true);
}

void EnemyAIPOSChanger::changeState() {
  if (!isDead) {
    // The old counter picks the place while the stored one already points to the next: 0, 1, 2
    // give des1, des2, des3, and after 2 it returns to 0. Any other value goes to des1 as well.
    const int current = counter;
    counter = saturatingAdd(counter, 1);
    const Handle<GameObject>* place = &des1;
    const char* line = "checkStateDefault";
    const char* placeName = "des1";
    switch (current) {
      case 0:
        line = "checkState2";
        break;
      case 1:
        place = &des2;
        line = "checkState3";
        placeName = "des2";
        break;
      case 2:
        place = &des3;
        line = "checkState4";
        placeName = "des3";
        counter = 0;
        break;
      default:
        break;
    }
    logInfo(line);
    changeAnimatorBool("isClose", false);
    lookAtPlayer = false;
    setGunShow(false);
    goTo(*place, placeName);
    snapRifle(run, "run anchor");
    invoke("changeStateToCrouch", kMoveLength);
  }
  // Checks the hit points themselves, unlike onUpdate, which needs a bar value; a missing bar does
  // not keep him from dying here.
  if (currentHealth > 1) return;
  if (!oneTimeCheck) die();
}

void EnemyAIPOSChanger::changeStateToCrouch() {
  enemyShootTimeCheck = false;
}

void EnemyAIPOSChanger::die() {
  dieCountingFirst(true);
}

void EnemyAIPOSChanger::Damage(int damageAmount) {
  snapRifle(shooting, "shooting anchor");
  setGunShow(false);
  play(zombieHitSound);
  fellowDetected = true;
  refreshTarget();
  alertCheck = true;
  setHealthBarActive(true);
  currentHealth = saturatingSub(currentHealth, damageAmount);
  setHealthBarValue(static_cast<float>(currentHealth));
  // The health is already taken off and passed to the bar, so onUpdate can still find him dead;
  // only the hit animation and its delayed end are skipped.
  if (headshotPending()) return;
  logInfo("isHit");
  changeAnimatorBool("isHit", true);
  invoke("notHitted", kHitReactionTime);
}

void EnemyAIPOSChanger::notHitted() {
  changeAnimatorBool("isHit", false);
}

void EnemyAIPOSChanger::describe(TypeBuilder<EnemyAIPOSChanger>& t) {
  describeSoldier(t);
  t.field("shooting", &EnemyAIPOSChanger::shooting);
  t.field("currentHealth", &EnemyAIPOSChanger::currentHealth);
  t.field("des1", &EnemyAIPOSChanger::des1);
  t.field("des2", &EnemyAIPOSChanger::des2);
  t.field("des3", &EnemyAIPOSChanger::des3);
  t.field("hide", &EnemyAIPOSChanger::hide);
  t.field("counter", &EnemyAIPOSChanger::counter);
  t.field("solider", &EnemyAIPOSChanger::solider);
  t.op("changeState", &EnemyAIPOSChanger::changeState);
  t.op("changeStateToCrouch", &EnemyAIPOSChanger::changeStateToCrouch);
  t.op("detectedOutofRange", &EnemyAIPOSChanger::detectedOutofRange);
  t.op("notHitted", &EnemyAIPOSChanger::notHitted);
  // Each name passed to invoke in this file is listed here and registered as an op above; keep the
  // three in step.
  t.schedules({"changeState", "detectedOutofRange", "changeStateToCrouch", "notHitted"});
}

namespace {
const AutoRegister<EnemyAIPOSChanger> reg("EnemyAIPOSChanger");
}  // namespace

}  // namespace sp
