/*
 * Runs checkAssets over small asset folders written on the spot and searches the text report it
 * produces. The fixture's tests follow one path: write() puts JSON into a temporary folder,
 * check() runs the checker and returns its report, and the expectations look for phrases in it.
 * Broken objects stand beside sound ones whose names must be missing from the report, so a false
 * alarm fails a test just as a missed fault does. Files must be in place before check() is called.
 * One test leaves the fixture aside and checks two scenes from the source tree instead.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/asset_check.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp::test {
namespace {

// A type that schedules a delayed call it never registered.
class ForgetfulTimer : public Component {
 public:
  void ring() {}
  // Both names are declared as delayed calls but just "ring" is an operation, so the report must
  // complain about "ringAgain" and not about "ring".
  static void describe(TypeBuilder<ForgetfulTimer>& t) {
    t.op("ring", &ForgetfulTimer::ring);
    t.schedules({"ring", "ringAgain"});
  }
};
// Registration happens for the whole test binary, not for one test, so tests here look for
// particular phrases rather than expect an empty report or an exact problem total.
const AutoRegister<ForgetfulTimer> forgetfulTimerType("ForgetfulTimer");

class AssetCheckTest : public ::testing::Test {
 protected:
  AssetCheckTest() {
    // The process id keeps test processes running side by side out of each other's folders.
    assets_ =
        std::filesystem::temp_directory_path() / ("sp-check-test-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would add its files to the report and
    // the file count, so it goes before the new folders are made.
    std::filesystem::remove_all(assets_);
    // An output stream does not create folders, so write() depends on these existing; tests that
    // need others, such as models, make them themselves.
    std::filesystem::create_directories(assets_ / "scenes" / "gameplay");
    std::filesystem::create_directories(assets_ / "templates");
    setLogEcho(false);
  }
  ~AssetCheckTest() override { std::filesystem::remove_all(assets_); }

  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before check() reads it. Writing the same path again replaces the file.
  void write(const std::string& relative, const std::string& text) {
    std::ofstream(assets_ / relative) << text;
  }
  // With no names the whole folder is checked, otherwise just the named scenes or templates. Each
  // call overwrites problems_ with the new count.
  std::string check(std::vector<std::string> names = {}) {
    std::ostringstream out;
    problems_ = checkAssets({assets_, std::move(names)}, out);
    return out.str();
  }

  std::filesystem::path assets_;
  int problems_ = 0;
};

TEST_F(AssetCheckTest, EverySeededFaultIsListedAndFragmentsOnlyThroughTheirScenes) {
  // The // line is part of the file's text, so Mission.json staying out of the report also shows
  // that a scene may carry comments.
  write("scenes/Mission.json", R"(// a scene split in two
    {"objects": [{"name": "Controller", "components": [{"type": "GamePlayManager"}]},
                 {"include": "gameplay/part.json"}]})");
  // On its own the fragment's reference to the scene would not resolve.
  write("scenes/gameplay/part.json", R"({"objects": [{"name": "Back", "components": [
    {"type": "Button", "fields": {"onClick": [
      {"target": "Controller", "component": "GamePlayManager", "op": "resumeGame"}]}}]}]})");
  write("scenes/BadBinding.json", R"({"objects": [
    {"name": "Controller", "components": [{"type": "GamePlayManager"}]},
    {"name": "Go", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Controller", "component": "GamePlayManager", "op": "flyAway"}]}}]}]})");
  write("scenes/BadPath.json", R"({"objects": [{"name": "Controller", "components": [
    {"type": "GamePlayManager", "fields": {"pausePanel": "Panels/Pause"}}]}]})");
  std::string levels = R"({"objects": [{"name": "Root"}, {"name": "Setup", "components": [
    {"type": "LevelManager", "fields": {"levels": ["Root")";
  // One "Root" is already in the list and the loop adds ten, giving 11 entries, one short of the
  // 12 needed. The scene also leaves out startingPoints, which is reported separately as 0
  // entries.
  for (int i = 1; i < 11; ++i) levels += R"(, "Root")";
  write("scenes/FewLevels.json", levels + "]}}]}]}");
  write("scenes/NotJson.json", R"({"objects": [)");
  write("templates/twins.json", R"({"objects": [{"name": "a"}, {"name": "b"}]})");
  // The template name climbs out of its folder and must be refused as a name. The missing
  // startPoint gives this one object a second problem.
  write("scenes/Respawn.json", R"({"objects": [{"name": "Spawner", "components": [
    {"type": "respawnerScript", "fields": {"submarineEnemy": "../../outside"}}]}]})");

  // Eight files were written, but the report counts 7: six scenes directly under scenes/ and one
  // template. The fragment in scenes/gameplay is read through Mission.json and not counted by
  // itself.
  const std::string out = check();
  for (const char* expected :
       {"component type ForgetfulTimer: schedules \"ringAgain\" as a delayed call, but has no "
        "such operation",
        "scenes/BadBinding.json: object \"Go\", component Button, field onClick: entry 0: "
        "GamePlayManager has no operation \"flyAway\"",
        "scenes/BadPath.json: object \"Controller\", component GamePlayManager, field "
        "pausePanel: no object at path \"Panels/Pause\"",
        "scenes/FewLevels.json: object \"Setup\", component LevelManager, field levels: 11 "
        "entries, at least 12 needed",
        "component LevelManager, field startingPoints: 0 entries, at least 12 needed",
        "scenes/NotJson.json: not valid JSON",
        "templates/twins.json: a template needs exactly one root object",
        "scenes/Respawn.json: object \"Spawner\", component respawnerScript, field "
        "submarineEnemy: template \"../../outside\": a template name is a plain file name",
        "component respawnerScript, field startPoint: 0 entries, at least 1 needed",
        "check: 7 files in"})
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
  EXPECT_EQ(out.find("Mission.json"), std::string::npos) << out;
  EXPECT_EQ(out.find("part.json"), std::string::npos) << out;
  // Nine problems are expected by text above, from 7 files, so the returned number counts problems
  // and not faulty files.
  EXPECT_GT(problems_, 7);
}

TEST_F(AssetCheckTest, NamedFilesOnlyAndUnknownNamesAreProblems) {
  write("scenes/Good.json", R"({"objects": [{"name": "ok"}]})");
  write("scenes/NotJson.json", R"({)");
  // Joined to the scenes folder as a path, "../scenes/Good" would lead to the existing Good.json.
  // It must still be unknown, because names are not followed as paths.
  const std::string out = check({"Good", "Nope", "../scenes/Good"});
  EXPECT_NE(out.find("\"Nope\": no scene or template of that name"), std::string::npos) << out;
  EXPECT_NE(out.find("\"../scenes/Good\": no scene or template"), std::string::npos) << out;
  EXPECT_EQ(out.find("NotJson"), std::string::npos) << out;
  EXPECT_NE(out.find("check: 1 file in"), std::string::npos) << out;
}

TEST_F(AssetCheckTest, SkipListLeavesFixturesOutOfAWholeFolderCheck) {
  write("check.json", R"({"skip": ["Broken"]})");
  write("scenes/Broken.json", R"({"objects": [{"name": 3}]})");
  write("scenes/Good.json", R"({"objects": [{"name": "ok"}]})");
  std::string out = check();
  EXPECT_EQ(out.find("Broken"), std::string::npos) << out;
  EXPECT_NE(out.find("check: 1 file in"), std::string::npos) << out;
  // Asking for a skipped file by name checks it all the same. Its name field holds a number, so
  // the report calls the object "GameObject".
  out = check({"Broken"});
  EXPECT_NE(out.find("scenes/Broken.json: object \"GameObject\", field name: expected a text"),
            std::string::npos)
      << out;
}

// Placed by a scene, or named by a scene for code to place: in use. Only the tests place a
// fixture. Anything else never runs in the game.
TEST_F(AssetCheckTest, ATemplateNoScenePlacesIsAProblemUnlessOnlyTheTestsPlaceIt) {
  write("check.json", R"({"fixtures": ["spare"]})");
  for (const char* name : {"placed", "named", "spare", "lonely"})
    write(std::string("templates/") + name + ".json", R"({"objects": [{"name": "Root"}]})");
  // Street.json uses two templates in different ways: "placed" as an object of the scene, "named"
  // through a component's field. "spare" is excused by check.json, which leaves "lonely" as the
  // one to report.
  write("scenes/Street.json", R"({"objects": [{"template": "placed"},
    {"name": "Start", "components": [{"type": "PrivacyPolicy",
      "fields": {"analyticsObject": "named"}}]}]})");
  const std::string out = check();
  EXPECT_NE(out.find("templates/lonely.json: no scene places it"), std::string::npos) << out;
  for (const char* used : {"placed.json", "named.json", "spare.json"})
    EXPECT_EQ(out.find(used), std::string::npos) << used << "\n" << out;
  // Checking named files says nothing about the rest of the folder.
  EXPECT_EQ(check({"lonely"}).find("no scene places it"), std::string::npos);
}

// Waypoints hand on to the next point (or a marker at a chain's end); a goal needs nothing next.
TEST_F(AssetCheckTest, AWaypointWithNothingNextIsABrokenChain) {
  write("scenes/Chain.json", R"({"objects": [
    {"name": "Gate", "tag": "Action", "components": [{"type": "DestinationPoint"}]},
    {"name": "Crate", "tag": "Barrel", "components": [{"type": "DestinationPoint",
      "fields": {"nextDestination": "Marker"}}]},
    {"name": "Goal", "tag": "Finish", "components": [{"type": "DestinationPoint"}]},
    {"name": "Marker"}]})");
  // Gate and Goal both lack nextDestination; their tags decide the outcome, as "Finish" marks a
  // goal and "Action" does not.
  const std::string out = check({"Chain"});
  EXPECT_NE(out.find("scenes/Chain.json: object \"Gate\", component DestinationPoint, field "
                     "nextDestination: not set"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("Crate"), std::string::npos) << out;
  EXPECT_EQ(out.find("Goal"), std::string::npos) << out;
}

TEST_F(AssetCheckTest, InADrawnFolderEveryWidgetIsPlacedAndEveryButtonSaysWhatItDoes) {
  // Loose has no anchor, Mute has an anchor but neither label nor icon, and Over is anchored in
  // the world, which counts as a layout.
  const char* scene = R"({"objects": [{"name": "Canvas", "children": [
    {"name": "Loose", "components": [{"type": "Text", "fields": {"text": "hi"}}]},
    {"name": "Mute", "components": [{"type": "Button", "fields": {"anchor": "top"}}]},
    {"name": "Over", "components": [{"type": "Slider", "fields": {"anchor": "world"}}]},
    {"name": "Ok", "components": [{"type": "Button", "fields": {"anchor": "center",
      "label": "OK", "icon": "check"}}]}]}]})";
  write("scenes/Menu.json", scene);
  // This first run must come before check.json is written: the same scene draws no complaint about
  // Loose until the folder says it is drawn.
  std::string out = check();
  EXPECT_EQ(out.find("Loose"), std::string::npos) << out;  // a headless folder is not drawn
  write("check.json", R"({"drawn": true})");
  out = check();
  EXPECT_NE(out.find("object \"Canvas/Loose\": a widget without a layout"), std::string::npos)
      << out;
  EXPECT_NE(out.find("object \"Canvas/Mute\": a button without words"), std::string::npos) << out;
  EXPECT_EQ(out.find("Over"), std::string::npos) << out;
  EXPECT_EQ(out.find("Ok"), std::string::npos) << out;
  EXPECT_NE(out.find("check: 1 file in"), std::string::npos) << out;
}

// A model or a sound that is a symbolic link out of the assets folder is refused like a scene.
TEST_F(AssetCheckTest, ModelsAndSoundsThatLinkOutOfTheAssetsAreRefused) {
  // The target lies beside the assets folder, so the fixture's destructor does not remove it and
  // the test has to.
  const auto outside = assets_.parent_path() / ("sp-check-outside-" + std::to_string(::getpid()));
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "elsewhere.glb") << "glTF";
  std::ofstream(outside / "elsewhere.ogg") << "OggS";
  std::filesystem::create_directories(assets_ / "models");
  std::filesystem::create_directories(assets_ / "sounds");
  std::filesystem::create_symlink(outside / "elsewhere.glb", assets_ / "models" / "linked.glb");
  std::filesystem::create_symlink(outside / "elsewhere.ogg", assets_ / "sounds" / "linked.ogg");
  write("scenes/Linked.json", R"({"objects": [{"name": "Statue", "components": [
    {"type": "Renderer", "fields": {"model": "models/linked.glb"}},
    {"type": "AudioSource", "fields": {"clip": "linked"}}]}]})");
  const std::string out = check({"Linked"});
  // Removed after the check, since the links must lead to existing files while it runs, and before
  // the expectations.
  std::filesystem::remove_all(outside);
  EXPECT_NE(out.find("field model: models/linked.glb: leads out of the assets folder"),
            std::string::npos)
      << out;
  // The model's message says that it leads outside, while the sound is reported as if there were
  // no such file.
  EXPECT_NE(out.find("field clip: no sound file \"linked\""), std::string::npos) << out;
}

// This test does not use the fixture, so it turns the log echo off itself.
TEST(AssetCheckFixtures, ScriptScenesBuiltWithTheTestTypesAreClean) {
  setLogEcho(false);
  std::ostringstream out;
  checkAssets(
      {std::filesystem::path(SP_SOURCE_DIR) / "tests" / "assets", {"ScriptTest", "ScriptWorld"}},
      out);
  // Problems in a scene start with its path under scenes/, so complaints about component types do
  // not fail this test.
  EXPECT_EQ(out.str().find("scenes/"), std::string::npos) << out.str();
}

TEST_F(AssetCheckTest, ARendererNeedsItsModelFileAndTheClipsItsTableNames) {
  std::filesystem::create_directories(assets_ / "models");
  // A binary glTF whose JSON chunk names the clips Idle and Walk.
  std::string json = R"({"animations": [{"name": "Idle"}, {"name": "Walk"}]})";
  while (json.size() % 4) json += ' ';
  // Five little-endian words come before the JSON: magic, version 2, total length, chunk length
  // and chunk type. They take 20 bytes, so the 52 bytes of JSON here give a total of 72. The first
  // word, 0x46546C67, is written as the bytes "glTF".
  std::string bytes;
  for (std::uint32_t word : {0x46546C67u, 2u, static_cast<std::uint32_t>(20 + json.size()),
                             static_cast<std::uint32_t>(json.size()), 0x4E4F534Au})
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((word >> (8 * i)) & 0xFF);
  std::ofstream(assets_ / "models" / "walker.glb", std::ios::binary) << bytes + json;
  write("scenes/Models.json", R"({"objects": [
    {"name": "Good", "components": [{"type": "Renderer", "fields": {"model": "models/walker.glb",
      "clips": [{"clip": "Walk", "minSpeed": 0.5}, {"clip": "Idle"}]}}]},
    {"name": "Limping", "components": [{"type": "Renderer", "fields": {
      "model": "models/walker.glb", "clips": [{"clip": "Limp"}]}}]},
    {"name": "Ghost", "components": [{"type": "Renderer", "fields": {"model": "models/ghost.glb"}}]},
    {"name": "Mute", "components": [{"type": "Renderer", "fields": {"clips": [{"clip": "Idle"}]}}]},
    {"name": "Odd", "components": [{"type": "Renderer", "fields": {"model": "models/walker.glb",
      "parts": ["Lamp=Bar/RedLight", "Lamp"]}}]}
  ]})");
  const std::string out = check({"Models"});
  std::size_t renderers = 0;
  for (auto at = out.find("component Renderer"); at != std::string::npos;
       at = out.find("component Renderer", at + 1))
    ++renderers;
  // Limping, Ghost and Mute give one problem each and Odd gives two, one for each entry of parts.
  // Good must add none, or the count would pass 5.
  EXPECT_EQ(renderers, 5u) << out;
  EXPECT_NE(out.find("the model models/walker.glb has no clip \"Limp\""), std::string::npos) << out;
  EXPECT_NE(out.find("ghost.glb: no such model file"), std::string::npos) << out;
  EXPECT_NE(out.find("there is no model to play them"), std::string::npos) << out;
  EXPECT_NE(out.find("has no node \"Lamp\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"Lamp\" is not NODE=PATH/OF/DESCENDANT"), std::string::npos) << out;
}

}  // namespace
}  // namespace sp::test
