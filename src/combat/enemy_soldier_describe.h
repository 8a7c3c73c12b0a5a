/*
 * Lets a concrete kind T register the shared soldier fields and operations on its own builder with
 * one call.
 */
#pragma once

// The registration of the fields every soldier kind shares; included by the kinds' sources.

#include "combat/enemy_soldier.h"
#include "combat/muzzle_fire.h"
#include "mission/game_play_manager.h"
#include "platform/engine/audio.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"

namespace sp {

template <class T>
void EnemySoldier::describeSoldier(TypeBuilder<T>& t) {
  // Brings in the alert flags, the fellows and changeAnimatorBool.
  describeAlertable(t);
  t.field("gpm", &EnemySoldier::gpm);
  t.field("target", &EnemySoldier::target);
  t.field("muzzleFire", &EnemySoldier::muzzleFire);
  t.field("detectionDistance", &EnemySoldier::detectionDistance);
  t.field("rifle", &EnemySoldier::rifle);
  t.field("run", &EnemySoldier::run);
  t.field("distance", &EnemySoldier::distance);
  t.field("isDead", &EnemySoldier::isDead);
  t.field("enemyHealthbar", &EnemySoldier::enemyHealthbar);
  t.field("oneTimeCheck", &EnemySoldier::oneTimeCheck);
  t.field("zombieHitSound", &EnemySoldier::zombieHitSound);
  t.field("zombieDeathSound", &EnemySoldier::zombieDeathSound);
  // Damage is pure virtual here; a call through this member pointer lands in the kind's override.
  t.op("Damage", &EnemySoldier::Damage);
  t.op("destroyBody", &EnemySoldier::destroyBody);
  t.op("headShotText", &EnemySoldier::headShotText);
  // These two names must match the strings that dieCountingFirst() hands to invoke().
  t.schedules({"destroyBody", "headShotText"});
}

}  // namespace sp
