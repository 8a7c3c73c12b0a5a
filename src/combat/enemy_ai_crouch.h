#pragma once

#include "combat/enemy_soldier.h"

namespace sp {

// The soldier behind cover: never walks; once he learns of the player he faces him, stays down
// while the player is out of reach and rises to shoot within reach. He keeps his own hit points
// and steps every frame.
class EnemyAICrouch : public EnemySoldier {
 public:
  static constexpr float kHitReactionTime = 0.5f;

  float shootingDistance = 30;
  int currentHealth = 100;

  void Damage(int damageAmount) override;
  void notHitted();

  void onUpdate() override;
  static void describe(TypeBuilder<EnemyAICrouch>& t);

 private:
  void holdPosition();
  void checkDeath();
};

}  // namespace sp
