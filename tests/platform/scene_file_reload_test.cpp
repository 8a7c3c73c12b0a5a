#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace sp::test {
namespace {

// Scene files are parsed once and kept; a reload must still see every edit made on disk.
class SceneFileReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    clearLog();
    std::filesystem::create_directories(dir_ / "assets" / "scenes");
    EngineConfig config;
    config.assetsDir = dir_ / "assets";
    config.dataDir = dir_ / "data";
    engine_ = std::make_unique<Engine>(config);
  }
  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }
  void write(const std::string& file, const std::string& text) {
    std::ofstream(dir_ / "assets" / "scenes" / file, std::ios::trunc) << text;
  }
  // The scene's objects by name, in build order.
  std::string loaded() {
    if (!engine_->loadSceneNow("Edited")) return "refused";
    std::string names;
    for (const auto& object : engine_->objects())
      if (!object->destroyed()) names += object->name() + ";";
    return names;
  }

  const std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("sp-scene-reload-" + std::to_string(getpid()));
  std::unique_ptr<Engine> engine_;
};

TEST_F(SceneFileReloadTest, EditsToASceneAndItsIncludesAreSeenOnTheNextLoad) {
  write("Edited.json", R"({"objects": [{"name": "Top"}, {"include": "part.json"}]})");
  write("part.json", R"({"objects": [{"name": "PartA"}]})");
  EXPECT_EQ(loaded(), "Top;PartA;");
  EXPECT_EQ(loaded(), "Top;PartA;");  // unchanged files, read again

  // The same length, so only the text tells the edit apart.
  write("part.json", R"({"objects": [{"name": "PartB"}]})");
  EXPECT_EQ(loaded(), "Top;PartB;");
  write("Edited.json", R"({"objects": [{"name": "Tip"}, {"include": "part.json"}]})");
  EXPECT_EQ(loaded(), "Tip;PartB;");

  write("part.json", R"({"objects": [{"name": )");
  EXPECT_EQ(loaded(), "refused");
  write("part.json", R"({"objects": [{"name": "PartC"}]})");
  EXPECT_EQ(loaded(), "Tip;PartC;");
}

}  // namespace
}  // namespace sp::test
