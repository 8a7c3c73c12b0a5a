/*
 * Converts ad formats to text and back through one name table, and keeps an engine's AdSimulation
 * inside a holder system fetched from that engine.
 */
#include "platform/sdk/ad_simulation.h"

#include "platform/engine/engine.h"

namespace sp {
namespace {

class AdSimulationHolder : public EngineSystem {
 public:
  explicit AdSimulationHolder(Engine&) {}
  AdSimulation settings;
};

// The order must follow AdFormat, since positions serve as enum values: "app-open" at index 2 is
// AppOpen.
constexpr std::array<const char*, kAdFormatCount> kFormatNames = {"interstitial", "rewarded",
                                                                  "app-open", "banner", "mrec"};

}  // namespace

const char* toText(AdFormat format) {
  return kFormatNames[static_cast<std::size_t>(format)];
}

std::optional<AdFormat> adFormatFromText(std::string_view text) {
  for (std::size_t i = 0; i < kFormatNames.size(); ++i)
    if (text == kFormatNames[i]) return static_cast<AdFormat>(i);
  return std::nullopt;
}

AdSimulation& adSimulation(Engine& engine) {
  return engine.system<AdSimulationHolder>().settings;
}

}  // namespace sp
