#pragma once

#include <string>
#include <vector>

#include "platform/engine/cached_component.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {

class Animator;

// Tags of the three enemy kinds; each names the one component its object carries.
inline constexpr const char* kTagEnemy = "Enemy";
inline constexpr const char* kTagEnemyCrouch = "EnemyCrouch";
inline constexpr const char* kTagEnemyPosChanger = "EnemyPosChanger";
inline constexpr const char* kTagPlayer = "Player";

// What every enemy kind offers to the detectors and to its fellows: the flags an alert sets, the
// fellows it alerts in turn, and its animator's bool parameters.
class EnemyAlertable : public Component {
 public:
  bool playerDetected = false;  // knows where the player is; never cleared
  bool alertCheck = false;      // an alert waits for the next step
  std::vector<Handle<GameObject>> enemyFellow;

  // Sets the named bool parameter on the animator of this enemy's own object.
  void changeAnimatorBool(const std::string& boolName, bool state);
  // What a detector or a fellow's alert does to this enemy.
  void alert();
  bool alertsFellows() const { return fellowDetected; }

 protected:
  template <class T>
  static void describeAlertable(TypeBuilder<T>& t);

  // Sets every fellow's receiver and calls it, in list order.
  void alertFellows();
  bool fellowDetected = false;  // alerts the fellows on every step from now on; never cleared
  ProblemLog problems_;         // problems with the scene data, each logged once per enemy
  CachedComponent<Animator> animator_;
};

// The enemy component of the kind that `object`'s tag names, looked up on `object` (and, with
// `orAncestors`, on its nearest ancestor that has one); nullptr for other tags or when missing.
EnemyAlertable* enemyForTag(GameObject& object, bool orAncestors);
bool isEnemyTag(const std::string& tag);

template <class T>
void EnemyAlertable::describeAlertable(TypeBuilder<T>& t) {
  t.field("playerDetected", &EnemyAlertable::playerDetected);
  t.field("alertCheck", &EnemyAlertable::alertCheck);
  t.field("enemyFellow", &EnemyAlertable::enemyFellow);
  t.op("changeAnimatorBool", &EnemyAlertable::changeAnimatorBool);
}

}  // namespace sp
