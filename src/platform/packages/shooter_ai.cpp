/*
 * Measures the ground distance to the player each frame, then either closes in through the
 * NavAgent or stops and strikes. Detection latches: coming near or being shot sets playerDetected
 * and nothing here clears it, so the chase goes on beyond detectionRange. Death comes only through
 * onHit, and dead_ then shuts out later updates and hits.
 */
#include "platform/packages/shooter_ai.h"

#include <glm/geometric.hpp>

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/packages/nav_agent.h"
#include "platform/packages/rider_controller.h"
#include "platform/physics/collider.h"

namespace sp {
namespace {

// One counter shared by all enemies, built on first use, so it can be set regardless of static
// initialization order.
std::function<void()>& killCounter() {
  static std::function<void()> counter;
  return counter;
}

// Height is ignored: (0, 0, 0) and (3, 10, 4) are 5 apart.
float groundDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec3(a.x - b.x, 0, a.z - b.z));
}

}  // namespace

void ShooterAI::setKillCounter(std::function<void()> counter) {
  killCounter() = std::move(counter);
}

void ShooterAI::onHit(int damage) {
  if (dead_ || damage <= 0) return;
  playerDetected = true;  // a shot gives the shooter away
  // Comparing first keeps the result from going below 0: health 30 with damage 50 gives 0.
  currentHealth = damage >= currentHealth ? 0 : currentHealth - damage;
  if (currentHealth == 0) die();
}

void ShooterAI::onUpdate() {
  if (dead_) return;
  GameObject* player = engine().findWithTag("Player");
  if (!player) return;
  const float distance = groundDistance(transform().position(), player->transform().position());
  if (distance <= detectionRange) playerDetected = true;
  if (!playerDetected) return;
  NavAgent* agent = getComponent<NavAgent>();
  if (distance <= attackRange) {
    // Drops the path so that the agent does not keep walking while it attacks.
    if (agent) agent->resetPath();
    transform().lookAt(player->transform().position());
    attack(*player);
  } else if (agent) {
    agent->setDestination(player->transform().position());
  }
}

void ShooterAI::attack(GameObject& player) {
  const double now = engine().time().gameTime;
  // The small tolerance keeps rounding in the game time from delaying a hit by a frame. At a rate
  // of 1, a hit at 10.0 allows the next at 11.0.
  if (now + 1e-7 < nextAttack_) return;
  nextAttack_ = now + attackRate;
  if (auto* rider = player.getComponent<RiderController>()) rider->onHit(attackDamage);
}

void ShooterAI::die() {
  // Set first, so a callback below that hits this enemy again returns early in onHit.
  dead_ = true;
  if (auto* animator = getComponent<Animator>()) animator->setBool("isDead", true);
  if (auto* collider = getComponent<BoxCollider>()) collider->setEnabled(false);
  if (auto* agent = getComponent<NavAgent>()) agent->setEnabled(false);
  logInfo("AI enemy down: {}", gameObject().name());
  if (killCounter()) killCounter()();
  runBindings(onDeath, gameObject().name());
  // The text must match the op name registered in describe.
  invoke("removeBody", removeDelay);
}

void ShooterAI::removeBody() {
  gameObject().setActive(false);
}

void ShooterAI::describe(TypeBuilder<ShooterAI>& t) {
  t.field("maxHealth", &ShooterAI::maxHealth);
  t.field("currentHealth", &ShooterAI::currentHealth);
  t.field("detectionRange", &ShooterAI::detectionRange);
  t.field("attackRange", &ShooterAI::attackRange);
  t.field("attackRate", &ShooterAI::attackRate);
  t.field("attackDamage", &ShooterAI::attackDamage);
  t.field("removeDelay", &ShooterAI::removeDelay);
  t.field("playerDetected", &ShooterAI::playerDetected);
  t.field("onDeath", &ShooterAI::onDeath);
  t.op("removeBody", &ShooterAI::removeBody);
}

namespace {
const AutoRegister<ShooterAI> reg("ShooterAI");
}  // namespace

}  // namespace sp
