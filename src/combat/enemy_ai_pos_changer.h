#pragma once

#include "combat/enemy_soldier.h"

namespace sp {

// The soldier who fights in bouts: with the player near he stands and fires for a while, then
// runs to the next of three firing positions; first noticing the player far away he runs to a
// hiding place and then stands guard facing him. He keeps his own hit points and steps every
// frame.
class EnemyAIPOSChanger : public EnemySoldier {
 public:
  static constexpr float kBoutLength = 4.0f;
  static constexpr float kMoveLength = 2.3f;
  static constexpr float kHideLength = 2.3f;
  static constexpr float kHitReactionTime = 0.5f;

  Handle<GameObject> shooting;  // the rifle's pose while shooting
  int currentHealth = 100;
  Handle<GameObject> des1;
  Handle<GameObject> des2;
  Handle<GameObject> des3;
  Handle<GameObject> hide;
  int counter = 0;     // the next firing position: 0, 1, 2 for des1, des2, des3
  float solider = 20;  // the near distance: a bout at this distance or nearer

  void Damage(int damageAmount) override;
  void changeState();
  void changeStateToCrouch();
  void detectedOutofRange();
  void notHitted();

  bool boutInProgress() const { return enemyShootTimeCheck; }
  bool facingPlayer() const { return lookAtPlayer; }
  bool hasRunToHide() const { return detectedOnHit; }

  void onUpdate() override;
  static void describe(TypeBuilder<EnemyAIPOSChanger>& t);

 private:
  void engage();
  void startBout();
  void runToHide();
  void goTo(const Handle<GameObject>& place, const char* placeName);
  void die();

  bool enemyShootTimeCheck = false;
  bool lookAtPlayer = false;
  bool detectedOnHit = false;
};

}  // namespace sp
