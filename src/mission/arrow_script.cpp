/*
 * setHealthCheck turns an empty health bar into one death: it fires the animator's trigger and
 * raises the shared enemyDeadCount, which GamePlayManager compares with its kill rules.
 */
#include "mission/arrow_script.h"

#include "mission/game_play_manager.h"
#include "mission/scene_refs.h"
#include "platform/engine/animator.h"
#include "platform/engine/registration.h"
#include "platform/engine/saturating.h"
#include "platform/engine/ui.h"
#include "state/game_constants.h"

namespace sp {

void ArrowScript::setHealthCheck() {
  const Slider* health = need(HealthBar, *this, "HealthBar");
  // oneTimeCheck stops later calls on a still empty bar from counting this enemy twice.
  if (!health || health->value() > 0 || oneTimeCheck) return;
  if (auto* animator = getComponent<Animator>())
    animator->setTrigger("isDead");
  else
    reportMissing(*this, "the animator of its object");
  // The kill counts even when the animator is missing.
  GameConstants::enemyDeadCount = saturatingAdd(GameConstants::enemyDeadCount, 1);
  oneTimeCheck = true;
}

void ArrowScript::describe(TypeBuilder<ArrowScript>& t) {
  t.field("gpm", &ArrowScript::gpm);
  t.field("HealthBar", &ArrowScript::HealthBar);
  t.op("setHealthCheck", &ArrowScript::setHealthCheck);
}

namespace {
const AutoRegister<ArrowScript> arrowType("ArrowScript");
}  // namespace

}  // namespace sp
