#include "platform/sdk/ad_simulation.h"

#include "platform/engine/engine.h"

namespace sp {
namespace {

class AdSimulationHolder : public EngineSystem {
 public:
  explicit AdSimulationHolder(Engine&) {}
  AdSimulation settings;
};

}  // namespace

AdSimulation& adSimulation(Engine& engine) {
  return engine.system<AdSimulationHolder>().settings;
}

}  // namespace sp
