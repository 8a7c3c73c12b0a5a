/*
 * Supplies the moves that the soldier kinds build their steps from: tracking the manager's player
 * as target, measuring and facing it, posing the rifle, driving the health bar, and dying. Scene
 * objects are looked up through handles or cached components at the moment of use, and a missing
 * one skips the move. onStart() has to find the GamePlayManager, since refreshTarget() reads the
 * player through it. The kill count and the head-shot flag live in GameConstants, so all soldiers
 * share them.
 */
#include "combat/enemy_soldier.h"

#include <algorithm>

#include "combat/collider_detection.h"
#include "combat/muzzle_fire.h"
#include "mission/game_play_manager.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/saturating.h"
#include "platform/engine/ui.h"
#include "platform/packages/nav_agent.h"
#include "platform/packages/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "state/game_constants.h"

namespace sp {

void EnemySoldier::onStart() {
  if (auto* manager = engine().findObjectOfType<GamePlayManager>())
    gpm = Handle<GamePlayManager>(manager);
  else
    problems_.errorText(
        fmt::format("Enemy \"{}\": no GamePlayManager in the scene", gameObject().name()));
  refreshTarget();
}

void EnemySoldier::destroyBody() {
  gameObject().setActive(false);
}

void EnemySoldier::refreshTarget() {
  // Asked every step; the player rarely changes, and a copy would touch the shared counts.
  if (GamePlayManager* manager = gpm.get(); manager && target.get() != manager->player.get())
    target = manager->player;
}

// On failure `distance` keeps the value of the last successful measurement, so a caller has to
// check the result before comparing it with a range.
bool EnemySoldier::measureDistance() {
  GameObject* player = target.get();
  if (!player) {
    problems_.errorText(fmt::format("Enemy \"{}\" has no target", gameObject().name()));
    return false;
  }
  distance = glm::distance(transform().position(), player->transform().position());
  return true;
}

void EnemySoldier::snapRifle(const Handle<GameObject>& anchor, const char* anchorName) {
  GameObject* gun = rifle.get();
  GameObject* pose = anchor.get();
  // Both are needed before anything moves, so the rifle never takes half a pose. With both missing
  // the message names the rifle, not the anchor.
  if (!gun || !pose) {
    problems_.errorText(fmt::format("Enemy \"{}\": no {}; the rifle stays where it is",
                                    gameObject().name(), gun ? anchorName : "rifle"));
    return;
  }
  gun->transform().setRotation(pose->transform().rotation());
  gun->transform().setPosition(pose->transform().position());
}

void EnemySoldier::setGunShow(bool show) {
  if (MuzzleFire* gun = muzzleFire.get())
    gun->shouldShow = show;
  else
    problems_.errorText(fmt::format("Enemy \"{}\" has no gun", gameObject().name()));
}

void EnemySoldier::faceTarget() {
  if (GameObject* player = target.get()) face(player->transform().position());
}

void EnemySoldier::setKinematic(bool kinematic) {
  if (RigidBody* body = body_.get(gameObject()))
    body->isKinematic = kinematic;
  else
    problems_.errorText(fmt::format("Enemy \"{}\" has no rigid body", gameObject().name()));
}

NavAgent* EnemySoldier::agent() {
  NavAgent* found = agent_.get(gameObject());
  if (!found)
    problems_.errorText(fmt::format("Enemy \"{}\" has no navigation agent", gameObject().name()));
  return found;
}

PathFollower* EnemySoldier::patrol() {
  return patrol_.get(gameObject());
}

void EnemySoldier::setAgentEnabled(bool enabled) {
  if (NavAgent* nav = agent()) nav->setEnabled(enabled);
}

void EnemySoldier::disableBoxCollider() {
  // The body's solid box, not a detector volume that may sit on the same object.
  for (auto* box : gameObject().getComponents<BoxCollider>()) {
    if (box->isTrigger) continue;
    box->setEnabled(false);
    return;
  }
  problems_.errorText(fmt::format("Enemy \"{}\" has no box collider", gameObject().name()));
}

void EnemySoldier::setHealthBarActive(bool active) {
  if (Slider* bar = enemyHealthbar.get()) bar->gameObject().setActive(active);
}

// nullopt tells a missing bar apart from a bar standing at 0, which a plain float could not.
std::optional<float> EnemySoldier::healthBarValue() {
  if (Slider* bar = enemyHealthbar.get()) return bar->value();
  problems_.errorText(fmt::format("Enemy \"{}\" has no health bar", gameObject().name()));
  return std::nullopt;
}

// Plays out one death. A second call would count another kill and schedule another removal, so the
// caller must make sure it runs once.
void EnemySoldier::dieCountingFirst(bool stopAgent) {
  // Read once and kept: the flag is already cleared by the time the animation and the text are
  // chosen below.
  const bool headshot = takeHeadshot();
  const int count = countKill();
  setGunShow(false);
  changeAnimatorBool(headshot ? "isHeadshot" : "isDead", true);
  setHealthBarActive(false);
  disableBoxCollider();
  if (stopAgent) setAgentEnabled(false);
  setKinematic(true);
  logInfo("EnemyDeath{}", count);
  isDead = true;
  // Removal comes 2.2 s after death and the head-shot call 2.0 s after, so the latter still falls
  // 0.2 s before the object is deactivated.
  invoke("destroyBody", kRemoveDelay);
  // The crouching kind has no such operation, so there the call finds nothing to run.
  if (headshot) invoke("headShotText", kHeadShotTextDelay);
  play(zombieDeathSound);
  oneTimeCheck = true;
}

void EnemySoldier::setHealthBarValue(float value) {
  if (Slider* bar = enemyHealthbar.get()) bar->setValue(value);
}

void EnemySoldier::switchOffOwnReceiver() {
  if (auto* receiver = getComponent<ColliderDetection>()) receiver->setEnabled(false);
}

void EnemySoldier::play(const Handle<AudioSource>& sound) {
  if (AudioSource* source = sound.get()) source->play();
}

// Stops at the largest int instead of wrapping to a negative count.
int EnemySoldier::countKill() {
  GameConstants::enemyDeadCount = saturatingAdd(GameConstants::enemyDeadCount, 1);
  return GameConstants::enemyDeadCount;
}

// Peeks at the flag and leaves it set, so a later takeHeadshot() still sees it.
bool EnemySoldier::headshotPending() {
  return GameConstants::isHeadshot;
}

// Clearing the shared flag here keeps one head shot from also marking the next soldier's death.
bool EnemySoldier::takeHeadshot() {
  const bool headshot = GameConstants::isHeadshot;
  GameConstants::isHeadshot = false;
  return headshot;
}

}  // namespace sp
