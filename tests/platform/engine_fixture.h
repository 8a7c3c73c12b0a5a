#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"

namespace sp::test {

// A fresh engine on an empty data folder of its own, with every static class of the game at its
// starting values.
class EngineTest : public ::testing::Test {
 protected:
  // Assets from tests/assets/ unless a test names another folder (the game's own assets/).
  explicit EngineTest(std::filesystem::path assetsDir = std::filesystem::path(SP_SOURCE_DIR) /
                                                        "tests" / "assets") {
    Registry::instance().resetStatics();
    static std::atomic<int> counter{0};
    dataDir_ = std::filesystem::temp_directory_path() /
               ("sp-engine-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dataDir_);
    setLogEcho(false);
    clearLog();
    EngineConfig config;
    config.dataDir = dataDir_;
    config.assetsDir = std::move(assetsDir);
    engine_ = std::make_unique<Engine>(config);
  }
  ~EngineTest() override {
    engine_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  Engine& engine() { return *engine_; }
  bool load(const std::string& json, const std::string& name = "Test") {
    return engine_->loadSceneFromJson(nlohmann::json::parse(json), name,
                                      "scenes/" + name + ".json");
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace sp::test
