#pragma once

#include "platform/engine/registry.h"
#include "platform/sdk/analytics_recorder.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {

// An engine on an empty data folder with every static class at its starting values: what a new
// process of the game sees.
class FreshProcessTest : public EngineTest {
 protected:
  // Ends this process (without quitting) and starts the next one on the same data folder.
  void newProcess() {
    engine_.reset();
    Registry::instance().resetStatics();
    EngineConfig config;
    config.dataDir = dataDir_;
    engine_ = std::make_unique<Engine>(config);
  }
  AnalyticsRecorder& recorder() { return engine().system<AnalyticsRecorder>(); }
  bool loadNamed(const std::string& scene) {
    return load(R"({"objects": [{"id": 1, "name": "Root"}]})", scene);
  }
};

}  // namespace sp::test
