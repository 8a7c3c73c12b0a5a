/*
 * Starts the game in a fresh data folder, runs three frames, quits and then looks for the exit
 * record among the analytics events.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "app/game_start.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/sdk/analytics_recorder.h"

namespace sp {
namespace {

TEST(GameStart, LoadsTheFirstSceneAndSubscribesTheExitRecord) {
  setLogEcho(false);
  // Statics outlive an Engine, so they are cleared before this one starts.
  Registry::instance().resetStatics();
  const auto dataDir =
      std::filesystem::temp_directory_path() / ("sp-game-start-" + std::to_string(::getpid()));
  // A folder left by an earlier process with the same id would otherwise be reused.
  std::filesystem::remove_all(dataDir);
  {
    EngineConfig config;
    config.dataDir = dataDir;
    Engine engine(config);  // the game's own assets
    ASSERT_TRUE(launchGame(engine));
    EXPECT_EQ(engine.activeSceneName(), kFirstScene);
    engine.runFrames(3);
    engine.quit();
    EXPECT_TRUE(engine.system<AnalyticsRecorder>().hasDesignEvent("GameExitted:Boot:1"));
  }
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace sp
