#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform_fixture_types.h"

namespace sp::test {
namespace {

// A scene built ahead of its load, a little each frame, must activate exactly as a scene built
// at its load would: same objects, same creation numbers, same moments in the same order.
class ScenePreparationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    clearLog();
    std::filesystem::create_directories(dir_ / "assets" / "scenes");
    std::filesystem::create_directories(dir_ / "assets" / "templates");
    write("scenes/Start.json",
          R"({"objects": [{"name": "Menu", "components": [{"type": "Probe"}]}]})");
    write("scenes/Next.json", R"({"objects": [
      {"name": "Late", "components": [{"type": "Probe", "fields": {"buddy": "Early"}}]},
      {"name": "Early", "components": [{"type": "EarlyProbe"}],
       "children": [{"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}]},
      {"include": "part.json"},
      {"template": "crate", "name": "Crate"}]})");
    write("scenes/part.json",
          R"({"objects": [{"name": "Part", "components": [{"type": "Probe"}]}]})");
    write("templates/crate.json",
          R"({"objects": [{"name": "Box", "components": [{"type": "Probe"}]}]})");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write(const std::string& file, const std::string& text) {
    std::ofstream(dir_ / "assets" / file, std::ios::trunc) << text;
  }
  std::unique_ptr<Engine> startEngine() {
    EngineConfig config;
    config.assetsDir = dir_ / "assets";
    config.dataDir = dir_ / "data";
    auto engine = std::make_unique<Engine>(config);
    Probe::journal().clear();
    EXPECT_TRUE(engine->loadSceneNow("Start"));
    engine->runFrame();
    return engine;
  }
  // Every live object with its creation number and those of its components, in scene order.
  static std::string objectsOf(const Engine& engine) {
    std::string text;
    for (const auto& object : engine.objects()) {
      if (object->destroyed()) continue;
      text += object->name() + "#" + std::to_string(object->serial());
      for (const auto& component : object->components())
        text += " " + component->type().name + "#" + std::to_string(component->serial());
      text += "; ";
    }
    return text;
  }
  static std::string journalText() {
    std::string text;
    for (const auto& line : Probe::journal()) text += line + "; ";
    return text;
  }

  const std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("sp-scene-prepare-" + std::to_string(getpid()));
};

TEST_F(ScenePreparationTest, ASceneBuiltAheadActivatesAsIfBuiltAtItsLoad) {
  auto prepared = startEngine();
  prepared->prepareScene("Next");
  for (int frame = 0; frame < 20 && !prepared->scenePrepared("Next"); ++frame) prepared->runFrame();
  ASSERT_TRUE(prepared->scenePrepared("Next"));
  // Built but not seen: no moment ran, no object joined the running scene.
  for (const auto& line : Probe::journal()) EXPECT_EQ(line.rfind("Menu ", 0), 0u) << line;
  EXPECT_EQ(prepared->findObject("Late"), nullptr);
  Probe::journal().clear();
  prepared->loadScene("Next");
  prepared->runFrame();
  const std::string preparedJournal = journalText();
  const std::string preparedObjects = objectsOf(*prepared);
  const auto* late = prepared->findObject("Late")->getComponent<Probe>();
  EXPECT_EQ(late->buddy.get(), prepared->findObject("Early")->getComponent<Probe>());

  auto direct = startEngine();
  while (direct->time().frameCount < prepared->time().frameCount - 1) direct->runFrame();
  Probe::journal().clear();
  direct->loadScene("Next");
  direct->runFrame();
  EXPECT_EQ(preparedJournal, journalText());
  EXPECT_EQ(preparedObjects, objectsOf(*direct));
  EXPECT_EQ(preparedObjects,
            "Late#3 Probe#8; Early#4 EarlyProbe#9; Hidden#5 Probe#10; "
            "Part#6 Probe#11; Crate#7 Probe#12; ");
}

TEST_F(ScenePreparationTest, FilesEditedAfterThePreparationAreSeenByTheLoad) {
  struct Edit {
    const char* file;
    const char* text;
    const char* expectedName;
  };
  const Edit edits[] = {
      {"scenes/part.json", R"({"objects": [{"name": "Edited"}]})", "Edited"},
      // The same size, written within the clock tick of the read: only the text tells.
      {"scenes/part.json", R"({"objects": [{"name": "Tram", "components": [{"type": "Probe"}]}]})",
       "Tram"},
      {"templates/crate.json", R"({"objects": [{"name": "Crate2"}]})", "Crate"},
      {"scenes/Next.json", R"({"objects": [{"name": "Only"}]})", "Only"},
  };
  // Edited after the build ahead, or after a layout made at start-up and before that build.
  for (const bool layOutFirst : {false, true})
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(edit.file) + (layOutFirst ? " after a layout" : " after a build"));
      SetUp();
      auto engine = startEngine();
      if (layOutFirst) {
        engine->layOutScene("Next");
        write(edit.file, edit.text);
      }
      engine->prepareScene("Next");
      for (int frame = 0; frame < 20 && !engine->scenePrepared("Next"); ++frame) engine->runFrame();
      ASSERT_TRUE(engine->scenePrepared("Next"));
      if (!layOutFirst) write(edit.file, edit.text);
      EXPECT_TRUE(engine->loadSceneNow("Next"));
      ASSERT_NE(engine->findObject(edit.expectedName), nullptr);
      // The template's own root took its placing entry's name; its lost component tells the edit.
      if (std::string(edit.file) == "templates/crate.json") {
        EXPECT_EQ(engine->findObject("Crate")->getComponent<Probe>(), nullptr);
      }
    }
}

TEST_F(ScenePreparationTest, ASceneThatCannotBeBuiltIsLeftToItsLoadToReport) {
  write("scenes/part.json", R"({"objects": [{"name": "Part", "components": [{"type": "Nope"}]}]})");
  auto engine = startEngine();
  engine->prepareScene("Next");
  engine->prepareScene("../Next");
  for (int frame = 0; frame < 5; ++frame) engine->runFrame();
  EXPECT_FALSE(engine->scenePrepared("Next"));
  EXPECT_FALSE(engine->loadSceneNow("Next"));
  EXPECT_EQ(engine->activeSceneName(), "Start");
  EXPECT_TRUE(logContains("component Nope: no such component type"));
  EXPECT_TRUE(logContains("Scene \"../Next\" not prepared"));
}

}  // namespace
}  // namespace sp::test
