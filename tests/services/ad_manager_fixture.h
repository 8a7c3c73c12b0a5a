#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/sdk/ad_simulation.h"
#include "platform/sdk/consent_controller.h"
#include "platform/sdk/primary_ad_network.h"
#include "platform/sdk/secondary_ad_network.h"
#include "services/ad_calls.h"

namespace sp::test {

// The loading scene with the ad manager, its consent controller and the loading screen, started
// as a new process would on a data folder that lives as long as the test.
class AdManagerTest : public ::testing::Test {
 public:
  using Faults = std::function<void(AdSimulation&)>;

  AdManagerTest() {
    static std::atomic<int> counter{0};
    dataDir_ = std::filesystem::temp_directory_path() /
               ("sp-ads-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dataDir_);
    setLogEcho(false);
  }
  ~AdManagerTest() override {
    engine_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  static nlohmann::json adManagerFields() {
    return {{"SecondaryIdAndroid", "game-1"},
            {"Primary_Banner_Android1", "unit/banner-1"},
            {"Primary_Banner_Android2", "unit/banner-2"},
            {"Primary_Interstitial_Android", "unit/interstitial"},
            {"Primary_Big_Banner_Android", "unit/mrec"},
            {"Primary_Rewarded_Android", "unit/rewarded"},
            {"Primary_App_Open_ID1", "unit/app-open"},
            {"_consentController", 3}};
  }

  // A new process on the same data folder; `fields` override the ad manager's settings.
  void start(const Faults& faults = {}, bool online = true, const nlohmann::json& fields = {}) {
    engine_.reset();
    Registry::instance().resetStatics();
    AdCalls::connectToFacade();  // other tests of this program may have pointed the facade away
    clearLog();
    EngineConfig config;
    config.dataDir = dataDir_;
    config.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "tests" / "assets";
    config.internetReachable = online;
    engine_ = std::make_unique<Engine>(config);
    if (faults) faults(adSimulation(*engine_));
    nlohmann::json adFields = adManagerFields();
    if (fields.is_object()) adFields.update(fields);
    const nlohmann::json scene = {
        {"objects",
         {{{"id", 1}, {"name", "Loading"}, {"components", {{{"type", "Loading"}}}}},
          {{"id", 2},
           {"name", "AdManager"},
           {"components", {{{"type", "AdCalls"}, {"fields", adFields}}}}},
          {{"id", 3},
           {"name", "ConsentController"},
           {"parent", 2},
           {"components", {{{"type", "ConsentController"}}}}}}}};
    ASSERT_TRUE(engine_->loadSceneFromJson(scene, "Boot", "scenes/Boot.json"));
  }

  // Consent answered in an earlier run, as the consent SDK remembers it.
  void settleConsentEarlier() {
    std::filesystem::create_directories(dataDir_);
    std::ofstream(dataDir_ / ConsentController::kConsentFile) << R"({"status": "OBTAINED"})";
  }

  Engine& engine() { return *engine_; }
  double now() const { return engine_->time().realTime; }
  void runUntil(double realSeconds) {
    while (now() + 1e-9 < realSeconds) engine_->runFrame();
  }
  void runFor(double realSeconds) { runUntil(now() + realSeconds); }
  // Runs until the main menu is open; the real time at which it opened, or -1.
  double runToMainMenu(double limit = 40) {
    while (engine_->activeSceneName() != "MainMenu" && now() < limit) engine_->runFrame();
    return engine_->activeSceneName() == "MainMenu" ? now() : -1;
  }

  AdCalls& ads() { return *AdCalls::instance.get(); }
  PrimaryAdNetwork& primary() { return engine_->system<PrimaryAdNetwork>(); }
  SecondaryAdNetwork& secondary() { return engine_->system<SecondaryAdNetwork>(); }
  int primaryCount(AdFormat format, AdStep step) { return primary().record().count(format, step); }
  int secondaryCount(AdFormat format, AdStep step) {
    return secondary().record().count(format, step);
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace sp::test
