/*
 * Dresses an object for the selected mount on start: isMaterial decides between replacing one
 * material of a renderer and switching on one object from a list. Both ways turn the mount number
 * into a list index through mountIndex and log an error when the list has nothing for it.
 */
#include "mission/load_player.h"

#include "mission/scene_refs.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "state/game_constants.h"

namespace sp {
namespace {

// The mount's index from 0; -1 for a mount number below 1.
long mountIndex() {
  // Stays signed so that callers can reject a negative index before casting it to std::size_t.
  return static_cast<long>(GameConstants::activeCharacter) - 1;
}

}  // namespace

void LoadPlayer::onStart() {
  logInfo("Start:character: {}", GameConstants::activeCharacter);
  if (isMaterial)
    loadMaterial();
  else
    loadObject();
}

void LoadPlayer::loadObject() {
  // Hiding comes first, so an invalid mount leaves no listed object switched on. Unset entries are
  // passed over here without an error.
  for (const auto& entry : objectsToRender)
    if (GameObject* object = entry.get()) object->setActive(false);
  const long index = mountIndex();
  // Covers the low end; needEntry below reports an index past the end.
  if (index < 0) {
    logError("LoadPlayer on \"{}\": no object for mount {}", gameObject().name(),
             GameConstants::activeCharacter);
    return;
  }
  if (GameObject* chosen =
          needEntry(objectsToRender, static_cast<std::size_t>(index), *this, "objectsToRender"))
    chosen->setActive(true);
}

void LoadPlayer::loadMaterial() {
  Renderer* renderer = nullptr;
  for (Renderer* candidate : gameObject().getComponents<Renderer>())
    if (candidate->skinned == isSkinMesh) {
      renderer = candidate;
      break;
    }
  if (!renderer) {
    logError("LoadPlayer on \"{}\": no {} renderer on the object", gameObject().name(),
             isSkinMesh ? "skinned-mesh" : "mesh");
    return;
  }
  const long index = mountIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= materialToRender.size()) {
    logError("LoadPlayer on \"{}\": materialToRender has {} entries, none for mount {}",
             gameObject().name(), materialToRender.size(), GameConstants::activeCharacter);
    return;
  }
  // Takes the whole material list, changes one slot and assigns the list back, so the other slots
  // keep their materials. With slot 1 and mount 3, mats[1] receives materialToRender[2]. A bad
  // slot returns before the renderer is written to.
  mats = renderer->materials;
  if (MaterialLayerNumber < 0 || static_cast<std::size_t>(MaterialLayerNumber) >= mats.size()) {
    logError("LoadPlayer on \"{}\": the renderer has no material slot {}", gameObject().name(),
             MaterialLayerNumber);
    return;
  }
  mats[static_cast<std::size_t>(MaterialLayerNumber)] =
      materialToRender[static_cast<std::size_t>(index)];
  renderer->materials = mats;
}

void LoadPlayer::describe(TypeBuilder<LoadPlayer>& t) {
  t.field("isMaterial", &LoadPlayer::isMaterial);
  t.field("isSkinMesh", &LoadPlayer::isSkinMesh);
  t.field("MaterialLayerNumber", &LoadPlayer::MaterialLayerNumber);
  t.field("materialToRender", &LoadPlayer::materialToRender);
  t.field("objectsToRender", &LoadPlayer::objectsToRender);
  t.op("loadObject", &LoadPlayer::loadObject);
  t.op("loadMaterial", &LoadPlayer::loadMaterial);
}

namespace {
const AutoRegister<LoadPlayer> loadPlayerType("LoadPlayer");
}  // namespace

}  // namespace sp
