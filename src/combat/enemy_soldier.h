#pragma once

#include <glm/vec3.hpp>

#include <optional>
#include <string>

#include "combat/enemy_alertable.h"
#include "platform/packages/hit_receiver.h"

namespace sp {

class AudioSource;
class BoxCollider;
class GamePlayManager;
class MuzzleFire;
class NavAgent;
class PathFollower;
class RigidBody;
class Slider;

// What the three soldier kinds share: the scene's controller and the player as target, the gun,
// the rifle and its running anchor, the health bar, the sounds, and the small moves their steps
// are made of. Each kind writes its own step, hit reaction and death in its own order.
class EnemySoldier : public EnemyAlertable, public HitReceiver {
 public:
  static constexpr float kRemoveDelay = 2.2f;
  static constexpr float kHeadShotTextDelay = 2.0f;

  Handle<GamePlayManager> gpm;
  Handle<GameObject> target;
  Handle<MuzzleFire> muzzleFire;
  float detectionDistance = 50;
  Handle<GameObject> rifle;
  Handle<GameObject> run;  // the rifle's pose while running and on alert
  float distance = 0;
  bool isDead = false;
  Handle<Slider> enemyHealthbar;
  bool oneTimeCheck = false;
  Handle<AudioSource> zombieHitSound;
  Handle<AudioSource> zombieDeathSound;

  virtual void Damage(int damageAmount) = 0;
  void destroyBody();
  void headShotText() {}

  // The rider's shot.
  void onHit(int damage) override { Damage(damage); }
  void onStart() override;

 protected:
  // Declares the shared fields and operations (enemy_soldier_describe.h).
  template <class T>
  static void describeSoldier(TypeBuilder<T>& t);

  void refreshTarget();
  // Measures `distance` to the target; false (and nothing measured) without a target.
  bool measureDistance();
  void snapRifle(const Handle<GameObject>& anchor, const char* anchorName);
  void setGunShow(bool show);
  void face(const glm::vec3& point) { transform().lookAt(point); }
  void faceTarget();
  void setKinematic(bool kinematic);
  NavAgent* agent();
  void setAgentEnabled(bool enabled);
  void disableBoxCollider();
  void setHealthBarActive(bool active);
  std::optional<float> healthBarValue();
  void setHealthBarValue(float value);
  void switchOffOwnReceiver();
  static void play(const Handle<AudioSource>& sound);
  // Adds this soldier's kill to the mission's count and returns the new count.
  static int countKill();
  // Whether this death is a head shot; the flag is consumed.
  static bool takeHeadshot();
  // The death of the kinds that count their kill first (crouching and position-changing);
  // `stopAgent` switches the navigation agent off before the body turns kinematic.
  void dieCountingFirst(bool stopAgent);
  static bool headshotPending();
  // The patrol path follower on this soldier's object, if it has one.
  PathFollower* patrol();

 private:
  CachedComponent<RigidBody> body_;
  CachedComponent<NavAgent> agent_;
  CachedComponent<PathFollower> patrol_;
};

}  // namespace sp
