/*
 * Carries out the cues of the intro cutscene. stopSoldiers halts the walkers and sets off their
 * shots and flashes, shootSoldiers does the firing for a second group, and stopCutscene, reached
 * by timer or by skipping, restores the music and shows the objects that come next. The soldier,
 * footstep and flash lists are read in parallel, so entry i in each belongs together. A missing
 * entry or part skips its own step and the rest of the cue goes on.
 */
#include "menus/main_menu_cutscene.h"

#include <algorithm>

#include "menus/menu_common.h"
#include "mission/scene_refs.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/packages/path_follower.h"
#include "state/game_constants.h"

namespace sp {
namespace {

// Looks up a T on a listed object. If there is none, it logs the owner, list and object by name
// and returns null, so the caller leaves out that one step. kind serves the message only.
template <class T>
T* partOf(GameObject& object, const Component& owner, const char* field, const char* kind) {
  T* part = object.getComponent<T>();
  if (!part)
    logError("{} on \"{}\": {} entry \"{}\" has no {}", owner.type().name,
             owner.gameObject().name(), field, object.name(), kind);
  return part;
}

}  // namespace

void MainMenuCutscene::onStart() {
  // The 33 seconds count from the start of this component, whatever cues have run by then.
  invoke("stopCutscene", kLength);
}

void MainMenuCutscene::stopSoldiers() {
  for (std::size_t i = 0; i < soliders.size(); ++i) {
    if (GameObject* soldier = needEntry(soliders, i, *this, "soliders")) {
      if (auto* mover = partOf<PathFollower>(*soldier, *this, "soliders", "path follower"))
        mover->stop();
      if (auto* animator = partOf<Animator>(*soldier, *this, "soliders", "animator"))
        animator->setTrigger("isWalk");
      if (auto* shot = partOf<AudioSource>(*soldier, *this, "soliders", "audio source"))
        shot->playDelayed(kWalkerShotDelay);
    }
    // Footsteps and flash are handled outside the soldier's own check, so a missing soldier still
    // has its footsteps silenced and its flash shown.
    if (GameObject* steps = needEntry(solidersWalk, i, *this, "solidersWalk"))
      if (auto* sound = partOf<AudioSource>(*steps, *this, "solidersWalk", "audio source"))
        sound->stop();
    if (GameObject* flash = needEntry(muzzleFireObj, i, *this, "muzzleFireObj"))
      flash->setActive(true);
  }
}

void MainMenuCutscene::shootSoldiers() {
  for (std::size_t i = 0; i < solidersShoot.size(); ++i) {
    if (GameObject* soldier = needEntry(solidersShoot, i, *this, "solidersShoot")) {
      if (auto* animator = partOf<Animator>(*soldier, *this, "solidersShoot", "animator"))
        animator->setTrigger("isShoot");
      if (auto* shot = partOf<AudioSource>(*soldier, *this, "solidersShoot", "audio source"))
        shot->playDelayed(kShooterShotDelay);
    }
    // Both groups use the same flashes: entry 0 serves walker 0 as well as shooter 0.
    if (GameObject* flash = needEntry(muzzleFireObj, i, *this, "muzzleFireObj"))
      flash->setActive(true);
  }
}

void MainMenuCutscene::stopCutscene() {
  // Undoes the drop to 0.15 that MainMenu makes when it starts the intro.
  setMusicVolume(engine(), 1.0f);
  KeyValueStore& store = engine().store();
  const bool firstEnd = store.getInt(GameConstants::cutScene, 0) != 1;
  // Switching off its own object does not end this call; the steps below still run.
  gameObject().setActive(false);
  showAll(objToStart, "objToStart");
  if (!firstEnd) return;
  showAll(oneTimeStartObj, "oneTimeStartObj");
  store.setInt(GameConstants::cutScene, 1);
  store.save();
}

void MainMenuCutscene::skipVideo() {
  stopCutscene();
}

void MainMenuCutscene::showAll(const std::vector<Handle<GameObject>>& objects, const char* field) {
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (GameObject* object = needEntry(objects, i, *this, field)) object->setActive(true);
}

void MainMenuCutscene::describe(TypeBuilder<MainMenuCutscene>& t) {
  using C = MainMenuCutscene;
  t.schedules({"stopCutscene"});
  // Walkers, footsteps and flashes go by the same index, as do shooters and flashes.
  t.validate([](const C& c, std::vector<std::string>& problems) {
    // Each walker needs a footstep entry, and the flashes must cover the larger group: 4 walkers
    // and 6 shooters call for 6 flashes.
    requireEntries(c.solidersWalk, c.soliders.size(), "solidersWalk", problems);
    requireEntries(c.muzzleFireObj, std::max(c.soliders.size(), c.solidersShoot.size()),
                   "muzzleFireObj", problems);
  });
  t.field("soliders", &C::soliders);
  t.field("solidersWalk", &C::solidersWalk);
  t.field("muzzleFireObj", &C::muzzleFireObj);
  t.field("solidersShoot", &C::solidersShoot);
  t.field("objToStart", &C::objToStart);
  t.field("oneTimeStartObj", &C::oneTimeStartObj);
  t.op("stopSoldiers", &C::stopSoldiers);
  t.op("shootSoldiers", &C::shootSoldiers);
  t.op("stopCutscene", &C::stopCutscene);
  t.op("skipVideo", &C::skipVideo);
}

namespace {
const AutoRegister<MainMenuCutscene> cutsceneType("MainMenuCutscene");
}  // namespace

}  // namespace sp
