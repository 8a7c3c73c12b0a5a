#pragma once

#include <functional>
#include <vector>

#include "platform/engine/binding.h"
#include "platform/engine/component.h"
#include "platform/packages/hit_receiver.h"

namespace sp {

template <class T>
class TypeBuilder;

// The character controller package's own AI enemy: it walks up to the player (the active object
// tagged "Player") once the player comes within detectionRange, hits him every attackRate seconds
// while within attackRange, and takes the rider's shots. At 0 health it plays its animated death:
// the animator bool "isDead", the collider off, the kill reported to the game's kill counter and
// onDeath, and the body put away removeDelay seconds later.
class ShooterAI : public Component, public HitReceiver {
 public:
  int maxHealth = 100;
  int currentHealth = 100;
  float detectionRange = 40.0f;
  float attackRange = 15.0f;
  float attackRate = 1.0f;  // seconds between hits
  int attackDamage = 1;
  float removeDelay = 2.0f;
  bool playerDetected = false;
  std::vector<OpBinding> onDeath;

  bool isDead() const { return dead_; }
  void onHit(int damage) override;
  void onUpdate() override;
  void removeBody();

  // How the game counts the package enemies' deaths (set once by the game at start-up).
  static void setKillCounter(std::function<void()> counter);

  static void describe(TypeBuilder<ShooterAI>& t);

 private:
  void die();
  void attack(GameObject& player);

  bool dead_ = false;
  double nextAttack_ = 0;
};

}  // namespace sp
