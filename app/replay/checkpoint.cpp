/*
 * Condenses the running game into a small record and compares two such records part by part. For
 * the hashed parts a helper writes the objects' state as text and hashes it, so a comparison can
 * tell which part differs but not by how much; scene, game time and coins are kept as plain values
 * and reported with both. CheckpointSchedule says when the next record is due, and the caller must
 * report each one with taken(), because due() itself changes nothing.
 */
#include "app/replay/checkpoint.h"

#include <fmt/format.h>

#include "app/replay/input_event.h"
#include "app/replay/state_hash.h"
#include "combat/enemy_soldier.h"
#include "mission/timer.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/ui.h"
#include "platform/packages/damageable.h"
#include "platform/packages/horse.h"
#include "platform/packages/rider_controller.h"
#include "state/stored_settings.h"

namespace sp::replay {
namespace {

// Positions to a tenth of a millimetre, rotations to 0.0001 of a quaternion component: fine
// enough to see a change of steering within a frame or two.
std::string poseText(const Component& component) {
  const Transform& at = component.transform();
  const glm::vec3 p = at.position();
  const glm::quat r = at.rotation();
  // The path is written quoted and escaped, so a space or line break in a name cannot run into the
  // numbers.
  return fmt::format("{:?} {:.4f} {:.4f} {:.4f} {:.4f} {:.4f} {:.4f} {:.4f}\n",
                     objectPath(component.gameObject()), p.x, p.y, p.z, r.w, r.x, r.y, r.z);
}

// The value of a field the component's type declares, or nothing when it has none.
std::string fieldText(const Component& component, std::string_view name) {
  const FieldDesc* field = component.type().field(name);
  return field ? field->get(&component).describe() : std::string();
}

// Objects are written in the order the engine lists them, so that order affects the hash as well
// as the poses.
std::uint64_t riderPose(Engine& engine) {
  std::string text;
  for (const RiderController* rider : engine.findObjectsOfType<RiderController>())
    text += poseText(*rider);
  for (const Horse* horse : engine.findObjectsOfType<Horse>()) text += poseText(*horse);
  return fnv1a(text);
}

std::uint64_t riderHealth(Engine& engine) {
  std::string text;
  for (const RiderController* rider : engine.findObjectsOfType<RiderController>())
    text += fmt::format("rider {} {}\n", rider->currentHealth, rider->isDead());
  for (const Damageable* horse : engine.findObjectsOfType<Damageable>())
    text += fmt::format("horse {}\n", horse->health);
  return fnv1a(text);
}

// The pose text ends its own line, so up or down stands on the next one. A soldier's death changes
// this hash even if he has not moved.
std::uint64_t soldierPoses(Engine& engine) {
  std::string text;
  for (const EnemySoldier* soldier : engine.findObjectsOfType<EnemySoldier>())
    text += fmt::format("{}{}\n", poseText(*soldier), soldier->isDead ? "down" : "up");
  return fnv1a(text);
}

std::uint64_t soldierHealth(Engine& engine) {
  std::string text;
  for (const EnemySoldier* soldier : engine.findObjectsOfType<EnemySoldier>()) {
    // The standing kind reads his health off his bar; the other two keep a count as well.
    const Slider* bar = soldier->enemyHealthbar.get();
    // A soldier with no bar gives a dash, which keeps him distinct from one whose bar is at zero,
    // 0.0000.
    text += fmt::format("{} {}\n", bar ? fmt::format("{:.4f}", bar->value()) : "-",
                        fieldText(*soldier, "currentHealth"));
  }
  return fnv1a(text);
}

std::uint64_t missionState(Engine& engine) {
  std::string text = fmt::format("time scale {}\n", engine.time().timeScale);
  text += staticFieldsText();
  for (const Timer* timer : engine.findObjectsOfType<Timer>())
    text += fmt::format("countdown {:.4f} {}\n", timer->timeLeft, timer->stop);
  return fnv1a(text);
}

}  // namespace

Checkpoint takeCheckpoint(Engine& engine) {
  Checkpoint checkpoint;
  checkpoint.frame = engine.time().frameCount;
  checkpoint.gameTime = engine.time().gameTime;
  checkpoint.scene = engine.activeSceneName();
  checkpoint.riderPose = riderPose(engine);
  checkpoint.riderHealth = riderHealth(engine);
  checkpoint.soldierPoses = soldierPoses(engine);
  checkpoint.soldierHealth = soldierHealth(engine);
  checkpoint.mission = missionState(engine);
  checkpoint.coins = coins(engine.store());
  return checkpoint;
}

// Values are compared exactly, with the replayed one named first. Game times that differ by less
// than the three printed decimals show are still reported. An empty list means that no compared
// part differs.
std::vector<std::string> differingParts(const Checkpoint& recorded, const Checkpoint& replayed) {
  std::vector<std::string> parts;
  if (replayed.scene != recorded.scene)
    parts.push_back(fmt::format("scene \"{}\" instead of \"{}\"", replayed.scene, recorded.scene));
  if (replayed.gameTime != recorded.gameTime)
    parts.push_back(fmt::format("game time {:.3f} s instead of {:.3f} s", replayed.gameTime,
                                recorded.gameTime));
  for (const HashedPart& part : kHashedParts)
    if (replayed.*part.member != recorded.*part.member) parts.emplace_back(part.label);
  if (replayed.coins != recorded.coins)
    parts.push_back(fmt::format("coins {} instead of {}", replayed.coins, recorded.coins));
  return parts;
}

// Whichever limit comes first counts: after a record at 4.5 s the next is due at 5.5 s, or sooner
// if kMostFramesApart frames have passed.
bool CheckpointSchedule::due(const Time& time) const {
  return time.frameCount - lastFrame_ >= kMostFramesApart || time.gameTime - lastTime_ >= 1;
}

void CheckpointSchedule::taken(const Time& time) {
  lastFrame_ = time.frameCount;
  lastTime_ = time.gameTime;
}

}  // namespace sp::replay
