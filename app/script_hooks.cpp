#include "app/script_hooks.h"

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/sdk/analytics_recorder.h"

namespace sp::script {

std::string simulateTrigger(Engine& /*engine*/, GameObject& volume, GameObject& other,
                            TriggerChange change) {
  // Wire to PhysicsWorld::simulateTriggerEnter/Exit(volume, other) once the physics world
  // exists; until then no object carries a collider for the callbacks to pass.
  return fmt::format("\"{}\" has no collider to {} the trigger volume of \"{}\" with", other.name(),
                     change == TriggerChange::Enter ? "enter" : "leave", volume.name());
}

std::optional<std::vector<AnalyticsEvent>> recordedAnalytics(Engine& engine) {
  std::vector<AnalyticsEvent> events;
  // The recorder is created on the first record: without one nothing has been recorded.
  const auto* recorder = engine.findSystem<AnalyticsRecorder>();
  // This gives an empty list and not nullopt, so `expect no analytics` can pass before anything
  // was recorded.
  if (!recorder) return events;
  for (const AnalyticsRecord& r : recorder->records()) {
    if (r.kind == AnalyticsRecord::Kind::Design) {
      // Fields are filled by position, so this list and the one below must follow the member order
      // of AnalyticsEvent. Records of other kinds are left out.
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
