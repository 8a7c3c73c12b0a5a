/*
 * Passes a fellow's call on to the enemy component picked by this object's tag, looking on this
 * object only. The caller must set fellowEnemies first, or the call does nothing.
 */
#include "combat/collider_detection.h"

#include "combat/enemy_alertable.h"
#include "platform/engine/registration.h"

namespace sp {

void ColliderDetection::fellowEnemyCalled() {
  if (!fellowEnemies) return;
  if (EnemyAlertable* enemy = enemyForTag(gameObject(), false)) enemy->alert();
}

void ColliderDetection::describe(TypeBuilder<ColliderDetection>& t) {
  t.field("fellowEnemies", &ColliderDetection::fellowEnemies);
  t.op("fellowEnemyCalled", &ColliderDetection::fellowEnemyCalled);
}

namespace {
const AutoRegister<ColliderDetection> reg("ColliderDetection");
}  // namespace

}  // namespace sp
