#pragma once

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/packages/hit_receiver.h"

namespace sp {

template <class T>
class TypeBuilder;
class AudioSource;

// The rider's shooting and melee input. While the virtual button `shootButton` is held it fires
// every `fireRate` seconds of game time: a ray from `aim` (its position, along its forward) up to
// `range`; a hit calls the hit receivers of the object hit with `damage`, pushes its rigid body by
// `hitForce` and raises onDamageHit with the damage record.
class ShooterInput : public Component {
 public:
  bool alwaysAim = true;
  Handle<GameObject> aim;  // empty: the rider's own object
  std::string shootButton = "RT";
  float range = 100.0f;
  int damage = 25;
  float fireRate = 0.2f;  // seconds between shots
  float hitForce = 0.0f;
  float blockDuration = 0.5f;
  std::vector<DamageBinding> onDamageHit;
  Handle<AudioSource> shotSound;  // the report of each shot; may be empty

  void setAlwaysAim(bool aimAlways) { alwaysAim = aimAlways; }
  bool aiming() const;
  // The melee blocking input: raises the block for blockDuration seconds.
  void triggerBlock();
  bool blocking() const;
  // Fires one shot now, whatever the rate; true when it hit something.
  bool shoot();
  int shotsFired() const { return shots_; }
  // Where the last shot that hit something struck (for the window's impact effects).
  std::optional<glm::vec3> lastHitPoint() const { return lastHit_; }

  void onUpdate() override;
  static void describe(TypeBuilder<ShooterInput>& t);

 private:
  double nextShot_ = 0;
  double blockUntil_ = -1;
  int shots_ = 0;
  std::optional<glm::vec3> lastHit_;
};

}  // namespace sp
