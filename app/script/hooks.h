#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sp {
class Engine;
class GameObject;
}  // namespace sp

// The two places where scenario scripts reach services that other parts of the game provide.
namespace sp::script {

enum class TriggerChange { Enter, Exit };

// `other` enters or leaves the trigger volume of `volume`, with the callbacks the physics would
// give. Returns an error text, empty when the callbacks ran.
std::string simulateTrigger(Engine& engine, GameObject& volume, GameObject& other,
                            TriggerChange change);

// One analytics record as scripts compare it.
struct AnalyticsEvent {
  enum class Kind { Design, Progression };
  Kind kind = Kind::Design;
  std::string identifier;  // design events
  std::string status;      // progression events: start, complete or fail
  std::string name1;
  std::string name2;
  long long score = 0;
};

// The analytics records the engine's recorder holds, oldest first; nothing when there is no
// recorder to read.
std::optional<std::vector<AnalyticsEvent>> recordedAnalytics(Engine& engine);

}  // namespace sp::script
