/*
 * Spreads alarms between enemies and maps an object's tag to its enemy component. alertFellows
 * reaches a fellow through its ColliderDetection, which looks up the enemy with enemyForTag and
 * calls alert. That only sets flags for the fellow's own next step and does not call alertFellows,
 * so enemies that list each other cause no endless recursion.
 */
#include "combat/enemy_alertable.h"

#include <algorithm>

#include "combat/collider_detection.h"
#include "combat/enemy_ai.h"
#include "combat/enemy_ai_crouch.h"
#include "combat/enemy_ai_pos_changer.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"

namespace sp {

void EnemyAlertable::changeAnimatorBool(const std::string& boolName, bool state) {
  if (Animator* animator = animator_.get(gameObject()))
    animator->setBool(boolName, state);
  else
    problems_.errorText(fmt::format("Enemy \"{}\" has no animator", gameObject().name()));
}

void EnemyAlertable::alert() {
  changeAnimatorBool("playerDetected", true);
  playerDetected = true;
  alertCheck = true;
}

void EnemyAlertable::alertFellows() {
  for (std::size_t i = 0; i < enemyFellow.size(); ++i) {
    GameObject* fellow = enemyFellow[i].get();
    ColliderDetection* receiver = fellow ? fellow->getComponent<ColliderDetection>() : nullptr;
    if (!receiver) {
      problems_.errorText(
          fellow
              ? fmt::format("Enemy \"{}\": fellow {} (\"{}\") has no ColliderDetection; "
                            "skipped",
                            gameObject().name(), i, fellow->name())
              : fmt::format("Enemy \"{}\": fellow {} is missing; skipped", gameObject().name(), i));
      // A bad entry costs only itself; the rest of the list is still alerted.
      continue;
    }
    // Set before the call, since fellowEnemyCalled returns at once without it.
    receiver->fellowEnemies = true;
    receiver->fellowEnemyCalled();
  }
}

bool isEnemyTag(const std::string& tag) {
  return tag == kTagEnemy || tag == kTagEnemyCrouch || tag == kTagEnemyPosChanger;
}

namespace {

template <class Kind>
EnemyAlertable* find(GameObject& object, bool orAncestors) {
  return orAncestors ? object.getComponentInParent<Kind>() : object.getComponent<Kind>();
}

}  // namespace

// The tag decides which type to look for, so the result is null for other tags and also when that
// component is missing. The tags must match those in isEnemyTag.
EnemyAlertable* enemyForTag(GameObject& object, bool orAncestors) {
  const std::string& tag = object.tag();
  if (tag == kTagEnemy) return find<EnemyAI>(object, orAncestors);
  if (tag == kTagEnemyCrouch) return find<EnemyAICrouch>(object, orAncestors);
  if (tag == kTagEnemyPosChanger) return find<EnemyAIPOSChanger>(object, orAncestors);
  return nullptr;
}

}  // namespace sp
