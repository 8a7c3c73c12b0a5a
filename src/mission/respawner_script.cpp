/*
 * Draws one spawn point index on start; a later respawn moves this object to that point and
 * creates the enemy template there. Since the draw is not repeated, successive respawns use the
 * same point unless num is changed from outside.
 */
#include "mission/respawner_script.h"

#include <algorithm>
#include <climits>

#include "mission/game_play_manager.h"
#include "mission/scene_refs.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {

void respawnerScript::onStart() {
  // Capped because the random range is given int bounds.
  const std::size_t count = std::min<std::size_t>(startPoint.size(), INT_MAX);
  if (count == 0) {
    logError("respawnerScript on \"{}\": startPoint has no spawn points", gameObject().name());
    num = 0;
    return;
  }
  num = engine().randomRange(0, static_cast<int>(count));
}

void respawnerScript::respawn() {
  if (num < 0) {
    logError("respawnerScript on \"{}\": spawn point {} does not exist", gameObject().name(), num);
    return;
  }
  GameObject* point = needEntry(startPoint, static_cast<std::size_t>(num), *this, "startPoint");
  if (!point) return;
  // Both are read before this object moves, since a point that is its child would move along with
  // it.
  const glm::vec3 position = point->transform().position();
  const glm::quat rotation = point->transform().rotation();
  transform().setPosition(position);
  transform().setRotation(rotation);
  // By now the object has already moved, so an unset template skips the enemy but not the move.
  if (submarineEnemy.empty()) {
    reportMissing(*this, "submarineEnemy");
    return;
  }
  if (!engine().instantiate(submarineEnemy, position, rotation))
    logError("respawnerScript on \"{}\": could not create \"{}\"", gameObject().name(),
             submarineEnemy);
}

void respawnerScript::describe(TypeBuilder<respawnerScript>& t) {
  t.field("gpm", &respawnerScript::gpm);
  t.field("submarineEnemy", &respawnerScript::submarineEnemy);
  t.field("num", &respawnerScript::num);
  t.field("startPoint", &respawnerScript::startPoint);
  t.op("respawn", &respawnerScript::respawn);
  t.validate([](const respawnerScript& self, std::vector<std::string>& problems) {
    requireEntries(self.startPoint, 1, "startPoint", problems);
    requireTemplate(self, self.submarineEnemy, "submarineEnemy", problems);
  });
}

namespace {
const AutoRegister<respawnerScript> respawnerType("respawnerScript");
}  // namespace

}  // namespace sp
