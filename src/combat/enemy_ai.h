#pragma once

#include "combat/enemy_soldier.h"

namespace sp {

// The standing rifleman: patrols or stands until he learns of the player, then runs after him
// and stops to shoot once close enough. He steps once per physics step.
class EnemyAI : public EnemySoldier {
 public:
  float shootingDistance = 30;
  Handle<GameObject> shooting;  // the rifle's pose while shooting

  void Damage(int damageAmount) override;
  void notHitted();
  // The rider's shot: the hit reaction, and the bar loses the amount (he only reads his bar).
  void onHit(int damage) override;

  void onFixedUpdate() override;
  static void describe(TypeBuilder<EnemyAI>& t);

 private:
  void pursue();
  void checkDeath();
  void stopPatrol();
};

}  // namespace sp
