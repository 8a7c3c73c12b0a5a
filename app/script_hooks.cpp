#include "app/script_hooks.h"

#include <fmt/format.h>

#include "platform/engine/game_object.h"
#include "platform/physics/physics_world.h"

namespace sp::script {

std::string simulateTrigger(Engine& engine, GameObject& volume, GameObject& other,
                            TriggerChange change) {
  PhysicsWorld& physics = engine.system<PhysicsWorld>();
  const bool entering = change == TriggerChange::Enter;
  const bool done = entering ? physics.simulateTriggerEnter(volume, other)
                             : physics.simulateTriggerExit(volume, other);
  if (done) return {};
  return fmt::format(
      "\"{}\" cannot {} the trigger volume of \"{}\" (the volume needs an active trigger "
      "collider, the other an active collider{})",
      other.name(), entering ? "enter" : "leave", volume.name(),
      entering ? "" : ", and it must be inside");
}

std::optional<std::vector<AnalyticsEvent>> recordedAnalytics(Engine& /*engine*/) {
  // Wire to the analytics recorder's in-memory records once it exists.
  return std::nullopt;
}

}  // namespace sp::script
