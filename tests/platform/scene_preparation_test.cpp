#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fmt/format.h>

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

// A scene built ahead a second time repeats what its first build read from the files: every
// value, flag, reference, enabled state and override comes out as a build at the load makes it.
TEST_F(ScenePreparationTest, ASceneBuiltAheadAgainMatchesOneBuiltAtItsLoad) {
  write("scenes/Next.json", R"({"objects": [
    {"id": 1, "name": "Late", "tag": "Boss", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "scale": [2, 2, 2], "components": [
       {"type": "Probe", "enabled": false,
        "fields": {"counter": 7, "speed": 0.25, "label": "x", "buddy": "Early",
                   "items": [2, "Early/Hidden"]}}]},
    {"id": 2, "name": "Early", "survives": false, "components": [{"type": "EarlyProbe"}],
     "children": [{"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}]},
    {"template": "crate", "name": "Crate", "position": [0, 0, 5],
     "components": [{"type": "EarlyProbe", "fields": {"label": "placed"}}],
     "overrides": {"Lid:Probe.counter": 4, ".:Probe.target": 1}}]})");
  write("templates/crate.json", R"({"objects": [{"name": "Box", "components": [{"type": "Probe"}],
    "children": [{"name": "Lid", "components": [{"type": "Probe", "fields": {"counter": 1}}]}]}]})");
  // Every object with its labels, pose and components' fields, in scene order.
  auto sceneOf = [](const Engine& engine) {
    std::string text = objectsOf(engine);
    for (const auto& object : engine.objects()) {
      if (object->destroyed()) continue;
      const glm::vec3 p = object->transform().position();
      const glm::vec3 s = object->transform().lossyScale();
      text += fmt::format("\n{} {} {} {} ({} {} {}) ({} {} {}) {}", object->name(), object->tag(),
                          object->activeSelf(), object->fileId(), p.x, p.y, p.z, s.x, s.y, s.z,
                          object->transform().eulerAngles().y);
      for (Probe* probe : object->getComponents<Probe>()) {
        text += fmt::format(" [{} {} {} {} {} {}", probe->enabled(), probe->counter, probe->speed,
                            probe->label, probe->target ? probe->target->name() : "-",
                            probe->buddy ? probe->buddy->gameObject().name() : "-");
        for (const auto& item : probe->items) text += " " + (item ? item->name() : "-");
        text += "]";
      }
    }
    return text;
  };
  auto loadAhead = [](Engine& engine) {
    engine.prepareScene("Next");
    for (int frame = 0; frame < 40 && !engine.scenePrepared("Next"); ++frame) engine.runFrame();
    ASSERT_TRUE(engine.scenePrepared("Next"));
    engine.loadScene("Next");
    engine.runFrame();
  };
  auto prepared = startEngine();
  loadAhead(*prepared);
  const std::string first = sceneOf(*prepared);
  // The third build gives out again what the second read once.
  for (int build = 2; build <= 3; ++build) {
    ASSERT_TRUE(prepared->loadSceneNow("Start"));
    prepared->runFrame();
    Probe::journal().clear();
    loadAhead(*prepared);
  }
  const std::string again = sceneOf(*prepared);
  const std::string againJournal = journalText();

  auto direct = startEngine();
  ASSERT_TRUE(direct->loadSceneNow("Next"));
  const std::string atLoad = sceneOf(*direct);
  // Creation numbers differ between the engines; the rest of each line must not.
  auto withoutNumbers = [](std::string text) { return text.substr(text.find('\n')); };
  EXPECT_EQ(withoutNumbers(first), withoutNumbers(atLoad));
  EXPECT_EQ(withoutNumbers(again), withoutNumbers(atLoad));
  EXPECT_NE(
      again.find("\nLate Boss true 1 (1 2 3) (2 2 2) 90 [false 7 0.25 x - Early Early Hidden]"),
      std::string::npos)
      << again;
  EXPECT_NE(again.find("\nCrate Untagged true 0 (0 0 5) (1 1 1) 0 [true 0 1.5  Late -] "
                       "[true 0 1.5 placed - -]"),
            std::string::npos)
      << again;
  EXPECT_NE(again.find("\nLid Untagged true 0 (0 0 5) (1 1 1) 0 [true 4 1.5  - -]"),
            std::string::npos)
      << again;
  // Created in file order, enabled unless disabled, the inactive one left out.
  EXPECT_EQ(againJournal.substr(againJournal.find("Late created")),
            "Late created; Early created; Early enabled; Crate created; Crate enabled; "
            "Crate created; Crate enabled; Lid created; Lid enabled; Early start; Crate start; "
            "Crate start; Lid start; Early update; Crate update; Crate update; Lid update; ")
      << againJournal;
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
