#pragma once

#include <glm/vec3.hpp>

#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;
class AudioSource;
class GamePlayManager;
class LineRenderer;
class Routine;

// The enemy gun: a flash that blinks on and off every `interval` seconds and, at a show moment
// while its enemy lets it fire, a shot ray that costs the rider one health point.
class MuzzleFire : public Component {
 public:
  static constexpr float kShotDuration = 0.07f;
  static constexpr float kBulletFlyDelay = 0.2f;

  float interval = 0.5f;
  bool shouldShow = false;
  Handle<GamePlayManager> gpm;
  Handle<GameObject> muzzleFire;  // the flash
  float fireRate = 0.25f;
  float weaponRange = 50;
  float hitForce = 100;
  Handle<GameObject> fpsCam;  // the shot ray starts here, along its forward direction
  Handle<AudioSource> bulletFly;

  void showMuzzleFire();
  void hideMuzzleFire();
  // Shots fired so far, and where the last one that hit something struck (for the window's
  // tracers and impacts).
  int shotsFired() const { return shots_; }
  std::optional<glm::vec3> lastHitPoint() const { return lastHit_; }

  void onStart() override;
  static void describe(TypeBuilder<MuzzleFire>& t);

 private:
  void shoot();
  Routine shotEffect();
  void setFlashActive(bool active);

  float shotDuration = kShotDuration;
  Handle<AudioSource> gunAudio;
  Handle<LineRenderer> laserLine;
  double nextFire = 0;
  int shots_ = 0;
  std::optional<glm::vec3> lastHit_;
  ProblemLog problems_;
};

}  // namespace sp
