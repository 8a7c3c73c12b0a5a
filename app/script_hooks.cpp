#include "app/script_hooks.h"

#include <fmt/format.h>

#include "platform/engine/game_object.h"

namespace sp::script {

std::string simulateTrigger(Engine& /*engine*/, GameObject& volume, GameObject& other,
                            TriggerChange change) {
  // Wire to PhysicsWorld::simulateTriggerEnter/Exit(volume, other) once the physics world
  // exists; until then no object carries a collider for the callbacks to pass.
  return fmt::format("\"{}\" has no collider to {} the trigger volume of \"{}\" with", other.name(),
                     change == TriggerChange::Enter ? "enter" : "leave", volume.name());
}

std::optional<std::vector<AnalyticsEvent>> recordedAnalytics(Engine& /*engine*/) {
  // Wire to the analytics recorder's in-memory records once it exists.
  return std::nullopt;
}

}  // namespace sp::script
