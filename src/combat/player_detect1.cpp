/*
 * Turns the player's entry into a trigger volume into an alert() on the enemy that owns the
 * volume.
 */
#include "combat/player_detect1.h"

#include "combat/enemy_alertable.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registration.h"
#include "platform/physics/collider.h"

namespace sp {

void PlayerDetect1::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(kTagPlayer)) return;
  // This object's own tag picks the kind; without an enemy tag nothing happens.
  if (EnemyAlertable* enemy = enemyForTag(gameObject(), true)) enemy->alert();
}

void PlayerDetect1::describe(TypeBuilder<PlayerDetect1>&) {}

namespace {
const AutoRegister<PlayerDetect1> reg("PlayerDetect1");
}  // namespace

}  // namespace sp
