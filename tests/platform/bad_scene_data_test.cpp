/*
 * Feeds malformed scene files to a real engine and checks how it takes them. The table in cases()
 * gives each case its JSON text, the expected outcome and the words that one error line must hold.
 * The fixture writes the text to disk, starts an engine on that folder and loads the scene by
 * name. A case that loads is then played for five frames, so that faults met during play reach the
 * log as well. The log is shared by the whole process, so it is cleared before a case and read
 * after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace sp::test {
namespace {

// What the game must do with malformed scene data: refuse the file, or load it and report the
// fault as it plays. Either way one error line names the file (or the component), the object and
// the field, no line grows with the size of the bad value, and nothing crashes.
enum class Outcome { Refused, Handled };

// One row of the table. The strings in said are matched as plain substrings and must be found
// together in a single line, so parts spread over two error lines do not count.
struct BadSceneCase {
  const char* name;
  std::string json;
  Outcome outcome;
  std::vector<std::string> said;  // parts of one error line
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadSceneCase. Printing the name alone keeps the JSON, about two megabytes in HugeList, out of
// the test output.
void PrintTo(const BadSceneCase& c, std::ostream* os) {
  *os << c.name;
}

// Pastes keys unescaped into one object named o, so the caller supplies JSON text with its own
// quotes and no trailing comma.
std::string objectWith(const std::string& keys) {
  return R"({"objects": [{"name": "o", )" + keys + "}]}";
}
// Nests one component in objectWith. The type comes without quotes and fields is the inside of a
// JSON object, pasted as it stands, so a number such as 1e12 reaches the file exactly as written.
std::string component(const std::string& type, const std::string& fields) {
  return objectWith(R"("components": [{"type": ")" + type + R"(", "fields": {)" + fields + "}}]");
}
// Builds nested lists: deep(3) gives [[[]]]. The brackets balance, so the depth is the one thing
// wrong with the syntax of the value.
std::string deep(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') +
         std::string(static_cast<std::size_t>(levels), ']');
}
// Builds a list of sevens without a trailing comma: longList(3) gives [7,7,7]. Each further entry
// adds two characters, so longList(1000000) is 2,000,001 characters long.
std::string longList(int entries) {
  std::string list = "[";
  for (int i = 0; i < entries; ++i) list += i ? ",7" : "7";
  return list + "]";
}

// Each case is written as scenes/Bad.json of an assets folder of its own and loaded by name, so
// the loader reads the text itself (a number too large for a double never reaches it otherwise).
class BadSceneDataTest : public ::testing::TestWithParam<BadSceneCase> {
 protected:
  void SetUp() override {
    setLogEcho(false);
    // An error line left by an earlier case could otherwise satisfy the search made for this one.
    clearLog();
    std::filesystem::create_directories(dir_ / "assets" / "scenes");
  }
  void TearDown() override {
    // The engine goes first because its folders lie under dir_; they are removed once it can no
    // longer use them.
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }
  bool loadCase(const std::string& json) {
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before the engine reads it.
    std::ofstream(dir_ / "assets" / "scenes" / "Bad.json") << json;
    EngineConfig config;
    config.assetsDir = dir_ / "assets";
    config.dataDir = dir_ / "data";
    engine_ = std::make_unique<Engine>(config);
    return engine_->loadSceneNow("Bad");
  }

  // The process id keeps test programs that run at the same time apart. Cases in one process share
  // the path, which works because they run one after another and TearDown removes the folder.
  const std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("sp-bad-scene-" + std::to_string(getpid()));
  std::unique_ptr<Engine> engine_;
};

TEST_P(BadSceneDataTest, IsRefusedOrReportedAndNothingCrashes) {
  const auto& c = GetParam();
  const bool loaded = loadCase(c.json);
  EXPECT_EQ(loaded, c.outcome == Outcome::Handled);
  // The Handled rows expect the name of the component instead of the file, and their error may
  // come during the load or during these frames.
  if (loaded) engine_->runFrames(5);
  bool named = false;
  for (const auto& line : logLines()) {
    // The limit holds for lines of every level, not just errors. A message that quoted a huge list
    // in full would fail here, and the failure text itself is cut to 300 characters.
    EXPECT_LT(line.text.size(), 2000u) << line.text.substr(0, 300);
    if (line.level != LogLevel::Error) continue;
    // Starts afresh for each line, while named keeps the first success: one full match is enough,
    // and other error lines may lack the parts.
    bool all = true;
    for (const auto& part : c.said) all = all && line.text.find(part) != std::string::npos;
    named = named || all;
  }
  EXPECT_TRUE(named) << "no error line names all of the expected parts";
}

// Several rows turn on number limits. 1e999 exceeds the largest double, about 1.8e308, and its row
// expects just the file to be named. 1e39 and 3.5e38 are valid doubles but exceed the largest
// float, about 3.4e38, and 1e12 exceeds the largest int, 2147483647.
const std::vector<BadSceneCase>& cases() {
  // A static local is built at the first call and lives until the program ends, so the returned
  // reference stays valid however early the suite asks for it.
  static const std::vector<BadSceneCase> all = {
      // Wrong types
      {"NameNotText",
       R"({"objects": [{"name": 5}]})",
       Outcome::Refused,
       {"scenes/Bad.json", "name"}},
      {"PositionNotAList",
       objectWith(R"("position": "up")"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "position"}},
      {"PositionTooShort",
       objectWith(R"("position": [1, 2])"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "position"}},
      {"ComponentsNotAList",
       objectWith(R"("components": {})"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "components"}},
      {"ActiveNotAFlag",
       objectWith(R"("active": "yes")"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "active"}},
      {"ReferenceNotAPath",
       component("Probe", R"("target": true)"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "Probe", "target"}},
      {"TextFieldGivenAList",
       component("Probe", R"("label": [1])"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "Probe", "label"}},
      // Unknown component or field
      {"UnknownComponent",
       objectWith(R"("components": [{"type": "Hoarse"}])"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "Hoarse"}},
      {"UnknownField",
       component("Timer", R"("tiem": 3)"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "Timer", "tiem"}},
      {"UnknownTemplate",
       R"({"objects": [{"template": "no_such_template", "name": "o"}]})",
       Outcome::Refused,
       {"scenes/Bad.json", "no_such_template"}},
      // Missing references
      {"MissingPath",
       component("Probe", R"("target": "Nowhere/Thing")"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "target", "Nowhere"}},
      {"MissingListEntry",
       component("respawnerScript", R"("startPoint": [".", "Gone"])"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "startPoint", "Gone"}},
      {"MissingComponent",
       component("LevelManager", R"("gpm": ".")"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "gpm"}},
      {"MissingBindingTarget",
       component("Button",
                 R"("onClick": [{"target": "Gone", "component": "Probe", "op": "ping"}])"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "onClick", "Gone"}},
      {"UnknownScreenAnchor",
       component("Button", R"("anchor": "middle")"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "anchor", "middle"}},
      {"NegativeWidgetSize",
       component("Text", R"("anchor": "top", "size": [-5, 10])"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "size"}},
      // Parent cycles
      {"OwnParent",
       R"({"objects": [{"id": 1, "name": "o", "parent": 1}]})",
       Outcome::Refused,
       {"scenes/Bad.json", "parent"}},
      {"ThreeInALoop",
       R"({"objects": [{"id": 1, "parent": 3}, {"id": 2, "parent": 1}, {"id": 3, "parent": 2}]})",
       Outcome::Refused,
       {"scenes/Bad.json", "loop"}},
      // Huge and deep values
      {"NumberBeyondDouble",
       objectWith(R"("position": [1e999, 0, 0])"),
       Outcome::Refused,
       {"scenes/Bad.json"}},
      {"DeepValue",
       component("Probe", R"("label": )" + deep(100000)),
       Outcome::Refused,
       {"scenes/Bad.json", "deep"}},
      {"HugeList",
       component("Probe", R"("label": )" + longList(1000000)),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "label"}},
      {"HugeListOfMissingObjects",
       component("Probe", R"("items": )" + longList(100000)),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "items"}},
      // Out-of-range numbers and enums
      {"PositionBeyondFloat",
       objectWith(R"("position": [1e39, 0, 0])"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "position"}},
      {"ScaleBeyondFloat",
       objectWith(R"("scale": [1, -1e300, 1])"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "scale"}},
      {"FloatFieldBeyondFloat",
       component("Probe", R"("speed": 3.5e38)"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "speed"}},
      {"IntegerFieldBeyondInt",
       component("LevelManager", R"("enemiesPerLevel": 1e12)"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "LevelManager", "enemiesPerLevel"}},
      {"EnumBeyondItsValues",
       component("SmoothMouseLook", R"("axes": 7)"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "SmoothMouseLook", "axes"}},
      {"NegativeEnum",
       component("SmoothMouseLook", R"("axes": -1)"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "SmoothMouseLook", "axes"}},
      // Negative sizes
      {"NegativeBoxSize",
       component("BoxCollider", R"("size": [-1, 2, 2])"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "BoxCollider", "size"}},
      {"NegativeRadius",
       component("SphereCollider", R"("radius": -0.5)"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "SphereCollider", "radius"}},
      {"NegativeCapsuleHeight",
       component("CapsuleCollider", R"("height": -3)"),
       Outcome::Refused,
       {"scenes/Bad.json", "\"o\"", "CapsuleCollider", "height"}},
      // Empty lists that components index
      {"RespawnerWithoutPoints",
       component("respawnerScript", R"("startPoint": [])"),
       Outcome::Handled,
       {"respawnerScript", "\"o\"", "startPoint"}},
      {"LevelSetupWithoutLevels",
       component("LevelManager", R"("levels": [], "level": 3)"),
       Outcome::Handled,
       {"LevelManager", "\"o\"", "levels"}},
  };
  return all;
}

// The row's name becomes the last part of the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Classes, BadSceneDataTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sp::test
