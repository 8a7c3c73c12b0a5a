/*
 * Runs a flash cycle from two delayed calls that schedule each other, and lets the show half of it
 * fire a ray from the aiming object. onStart enters the cycle, and nothing here ends it:
 * shouldShow and the object's active state only decide whether a turn flashes and fires. A ray
 * that meets the player takes one health point from the rider found through the mission's manager,
 * and any rigid body it strikes is pushed.
 */
#include "combat/muzzle_fire.h"

#include "mission/game_play_manager.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/routine.h"
#include "platform/engine/saturating.h"
#include "platform/engine/ui.h"
#include "platform/packages/rider_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sp {

void MuzzleFire::onStart() {
  if (auto* manager = engine().findObjectOfType<GamePlayManager>())
    gpm = Handle<GamePlayManager>(manager);
  laserLine = Handle<LineRenderer>(getComponent<LineRenderer>());
  gunAudio = Handle<AudioSource>(getComponent<AudioSource>());
  showMuzzleFire();
}

void MuzzleFire::showMuzzleFire() {
  // The cycle runs on while the gun's object is inactive (its delayed calls still come), but an
  // inactive gun, such as a removed soldier's, neither flashes nor fires.
  if (shouldShow && gameObject().activeInHierarchy()) {
    setFlashActive(true);
    // A full cycle lasts two intervals, so by default show moments come about 1 s apart and the
    // 0.25 s of fireRate has already passed. fireRate thins out the shots only once it exceeds two
    // intervals.
    if (engine().time().gameTime > nextFire) {
      nextFire = engine().time().gameTime + fireRate;
      shoot();
    }
  }
  // Scheduled outside the condition on purpose: inside it, the first turn with shouldShow false
  // would end the cycle, and setting the flag later would do nothing.
  invoke("hideMuzzleFire", interval);
}

void MuzzleFire::hideMuzzleFire() {
  setFlashActive(false);
  invoke("showMuzzleFire", interval);
}

void MuzzleFire::shoot() {
  // The sounds start before the aim check, so a gun without an aiming object is still heard,
  // though shots_ does not count it.
  startRoutine(shotEffect());
  GameObject* aim = fpsCam.get();
  if (!aim) {
    problems_.error("MuzzleFire on \"{}\": no aiming object (fpsCam); the shot goes nowhere",
                    gameObject().name());
    return;
  }
  ++shots_;
  auto& physics = engine().system<PhysicsWorld>();
  const glm::vec3 origin = aim->transform().position();
  const glm::vec3 direction = aim->transform().forward();
  const auto hit = physics.raycast(origin, direction, weaponRange);
  if (!hit) return;
  lastHit_ = hit->point;
  if (hit->tag == "Player") {
    GamePlayManager* manager = gpm.get();
    GameObject* player = manager ? manager->player.get() : nullptr;
    if (!manager)
      problems_.error(
          "MuzzleFire on \"{}\": no GamePlayManager in the scene; the rider loses nothing",
          gameObject().name());
    auto* rider = player ? player->getComponent<RiderController>() : nullptr;
    if (rider) rider->currentHealth = saturatingSub(rider->currentHealth, 1);
  }
  physics.drawRay(origin, direction * weaponRange, {0, 1, 0});
  // The hit normal points out of the surface, so its negative pushes the body away from the gun's
  // side.
  if (hit->rigidBody) hit->rigidBody->addForce(-hit->normal * hitForce);
}

Routine MuzzleFire::shotEffect() {
  if (AudioSource* report = gunAudio.get()) report->play();
  if (AudioSource* fly = bulletFly.get()) fly->playDelayed(kBulletFlyDelay);
  co_await WaitSeconds{shotDuration};
  if (LineRenderer* line = laserLine.get()) line->setEnabled(false);
}

void MuzzleFire::setFlashActive(bool active) {
  if (GameObject* flash = muzzleFire.get())
    flash->setActive(active);
  else
    problems_.error("MuzzleFire on \"{}\": no flash object", gameObject().name());
}

void MuzzleFire::describe(TypeBuilder<MuzzleFire>& t) {
  t.field("interval", &MuzzleFire::interval);
  t.field("shouldShow", &MuzzleFire::shouldShow);
  t.field("gpm", &MuzzleFire::gpm);
  t.field("muzzleFire", &MuzzleFire::muzzleFire);
  t.field("fireRate", &MuzzleFire::fireRate);
  t.field("weaponRange", &MuzzleFire::weaponRange);
  t.field("hitForce", &MuzzleFire::hitForce);
  t.field("fpsCam", &MuzzleFire::fpsCam);
  t.field("bulletFly", &MuzzleFire::bulletFly);
  t.op("showMuzzleFire", &MuzzleFire::showMuzzleFire);
  t.op("hideMuzzleFire", &MuzzleFire::hideMuzzleFire);
  t.schedules({"hideMuzzleFire", "showMuzzleFire"});
}

namespace {
const AutoRegister<MuzzleFire> reg("MuzzleFire");
}  // namespace

}  // namespace sp
