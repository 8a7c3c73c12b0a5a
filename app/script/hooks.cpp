/*
 * Carries script requests to the physics and analytics services that it gets from the engine. One
 * function runs a trigger's enter or leave callbacks and turns a refusal into a message; the other
 * copies the recorder's entries into the plain events that expect checks compare.
 */
#include "app/script/hooks.h"

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/analytics_recorder.h"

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

std::optional<std::vector<AnalyticsEvent>> recordedAnalytics(Engine& engine) {
  std::vector<AnalyticsEvent> events;
  // The recorder is created on the first record: without one nothing has been recorded.
  const auto* recorder = engine.findSystem<AnalyticsRecorder>();
  // An empty list and not nullopt: callers take nullopt as a missing recorder and fail, while
  // `expect no analytics` has to pass before anything is recorded.
  if (!recorder) return events;
  // Keeps the recorder's order. Records of any other kind are left out, so they never count in a
  // check.
  for (const AnalyticsRecord& r : recorder->records()) {
    if (r.kind == AnalyticsRecord::Kind::Design) {
      events.push_back({AnalyticsEvent::Kind::Design, r.eventId, {}, {}, {}, 0});
    } else if (r.kind == AnalyticsRecord::Kind::Progression) {
      events.push_back({AnalyticsEvent::Kind::Progression,
                        {},
                        toText(r.status),
                        r.progression01,
                        r.progression02,
                        r.score});
    }
  }
  return events;
}

}  // namespace sp::script
