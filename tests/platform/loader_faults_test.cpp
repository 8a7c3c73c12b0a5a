#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform_fixture_types.h"

namespace sp::test {
namespace {

// An engine on an assets folder of its own, with files written by each test, and a file just
// outside it that no name may reach.
class LoaderFaultTest : public ::testing::Test {
 protected:
  LoaderFaultTest() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("sp-loader-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "assets" / "scenes");
    std::filesystem::create_directories(root_ / "assets" / "templates");
    write("outside.json", R"({"objects": [{"name": "Outsider"}]})");
    setLogEcho(false);
    clearLog();
    EngineConfig config;
    config.dataDir = root_ / "data";
    config.assetsDir = root_ / "assets";
    engine_ = std::make_unique<Engine>(config);
  }
  ~LoaderFaultTest() override {
    engine_.reset();
    std::filesystem::remove_all(root_);
  }

  void write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative) << text;
  }
  Engine& engine() { return *engine_; }

  std::filesystem::path root_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(LoaderFaultTest, NumberTooLargeForADoubleRefusesTheFile) {
  write("assets/scenes/Huge.json", R"({"objects": [{"name": "a", "position": [1e999, 0, 0]}]})");
  write("assets/templates/huge.json", R"({"objects": [{"name": "a", "scale": [1, 1e999, 1]}]})");
  EXPECT_FALSE(engine().loadSceneNow("Huge"));
  EXPECT_TRUE(logContains("scenes/Huge.json: not valid JSON"));
  EXPECT_EQ(engine().instantiate("huge", glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_TRUE(logContains("templates/huge.json: not valid JSON"));
}

TEST_F(LoaderFaultTest, EditedSceneAndTemplateFilesAreReadAgainAtTheNextLoadAndNamedUntilThen) {
  write("assets/scenes/Yard.json", R"({"objects": [{"template": "crate", "name": "Crate"}]})");
  write("assets/templates/crate.json", R"({"objects": [{"name": "crate", "tag": "Old"}]})");
  ASSERT_TRUE(engine().loadSceneNow("Yard"));
  EXPECT_EQ(engine().findObject("Crate")->tag(), "Old");
  EXPECT_TRUE(engine().assetDocuments().changedOnDisk().empty());

  write("assets/templates/crate.json", R"({"objects": [{"name": "crate", "tag": "New"}]})");
  write("assets/scenes/Yard.json", R"({"objects": [{"template": "crate", "name": "Box"}]})");
  EXPECT_EQ(engine().assetDocuments().changedOnDisk(),
            (std::vector<std::string>{"scenes/Yard.json", "templates/crate.json"}));
  // Until the scene loads again, instances keep coming from the text it was built from.
  EXPECT_EQ(engine().instantiate("crate", glm::vec3(0), glm::quat(1, 0, 0, 0))->tag(), "Old");

  ASSERT_TRUE(engine().loadSceneNow("Yard"));
  EXPECT_EQ(engine().findObject("Box")->tag(), "New");
  EXPECT_TRUE(engine().assetDocuments().changedOnDisk().empty());
}

TEST_F(LoaderFaultTest, DeeplyNestedValueIsRefusedWithoutPrintingIt) {
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  write("assets/scenes/Deep.json", R"({"objects": [{"id": )" + deep + "}]}");
  EXPECT_FALSE(engine().loadSceneNow("Deep"));
  EXPECT_TRUE(logContains("scenes/Deep.json: nested more than"));
  for (const auto& line : logLines()) EXPECT_LT(line.text.size(), 400u);

  // The same value built in code.
  nlohmann::json value = 1;
  for (int i = 0; i < 50000; ++i) value = nlohmann::json::array({std::move(value)});
  nlohmann::json scene = {{"objects", {{{"id", std::move(value)}}}}};
  EXPECT_FALSE(engine().loadSceneFromJson(scene, "Deep", "scenes/Deep.json"));
}

TEST_F(LoaderFaultTest, BadValuesAreQuotedAsAShortExcerpt) {
  std::string list = "[0";
  for (int i = 0; i < 1000000; ++i) list += ",1";
  list += "]";
  write("assets/scenes/Long.json",
        R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"counter": )" + list +
            "}}]}]}");
  EXPECT_FALSE(engine().loadSceneNow("Long"));
  EXPECT_TRUE(logContains("field counter: expected a number, found [0, 1, 1"));
  for (const auto& line : logLines()) EXPECT_LT(line.text.size(), 400u);
}

TEST_F(LoaderFaultTest, SceneAndTemplateNamesCannotLeaveTheirFolder) {
  write("assets/templates/ok.json", R"({"objects": [{"name": "ok"}]})");
  write("assets/scenes/Here.json", R"({"objects": [{"name": "Here"}]})");
  ASSERT_TRUE(engine().loadSceneNow("Here"));
  for (const char* name :
       {"../../outside", "../outside", "sub/Here", ".hidden", "/etc/passwd", "..", ""}) {
    SCOPED_TRACE(name);
    clearLog();
    EXPECT_FALSE(engine().loadSceneNow(name));
    EXPECT_TRUE(logContains("a scene name is a plain file name"));
    clearLog();
    engine().loadScene(name);
    auto load = engine().loadSceneInBackground(name);
    EXPECT_TRUE(load->isDone && load->failed);
    engine().runFrames(4);
    EXPECT_EQ(engine().activeSceneName(), "Here");
    EXPECT_TRUE(logContains("a scene name is a plain file name"));
    clearLog();
    EXPECT_EQ(engine().instantiate(name, glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(logContains("a template name is a plain file name"));
  }
  EXPECT_EQ(engine().findObject("Outsider"), nullptr);
  EXPECT_NE(engine().instantiate("ok", glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
}

TEST_F(LoaderFaultTest, LongParentChainLoadsAndALoopAtItsEndIsFound) {
  constexpr int kCount = 80000;
  auto chain = [](bool loop) {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 1; i <= kCount; ++i) {
      nlohmann::json entry = {{"id", i}, {"name", "link"}};
      if (i > 1 || loop) entry["parent"] = i > 1 ? i - 1 : kCount;
      objects.push_back(std::move(entry));
    }
    return nlohmann::json{{"objects", std::move(objects)}};
  };
  EXPECT_FALSE(engine().loadSceneFromJson(chain(true), "Loop", "scenes/Loop.json"));
  EXPECT_TRUE(logContains("field parent: the parents form a loop"));
  ASSERT_TRUE(engine().loadSceneFromJson(chain(false), "Chain", "scenes/Chain.json"));
  EXPECT_EQ(engine().objects().size(), static_cast<std::size_t>(kCount));
  EXPECT_TRUE(engine().objects().back()->activeInHierarchy());
  write("assets/scenes/Next.json", R"({"objects": [{"name": "next"}]})");
  ASSERT_TRUE(engine().loadSceneNow("Next"));
  EXPECT_EQ(engine().objects().size(), 1u);
}

}  // namespace
}  // namespace sp::test
