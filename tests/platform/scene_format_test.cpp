/*
 * Loads scenes written inline as JSON and checks either the object graph that results or the text
 * of the refusal in the log. An inline scene goes through the asset parser first and then the
 * engine's scene loader, under a file name in the scenes folder that shows up in error messages.
 * Graph checks flatten the built objects into one string, so hierarchy, build order and references
 * are compared at once. The probe's journal is shared between tests, so the test that reads it
 * clears it before loading.
 */
#include <gtest/gtest.h>
#include <ostream>

#include <cctype>
#include <string>

#include "platform/engine/asset_json.h"
#include "platform/engine_fixture.h"
#include "platform_fixture_types.h"

namespace sp::test {
namespace {

class SceneFormatTest : public EngineTest {
 protected:
  // Parses like a file (comments allowed) and loads as scenes/Test.json.
  bool loadText(const std::string& text) {
    std::string error;
    auto document = parseAssetJson(text, "scenes/Test.json", error);
    // A text that does not parse is recorded as a test failure of its own. Without that, a typo in
    // a case would return false and pass for the refusal that the error tests expect.
    if (!document) {
      ADD_FAILURE() << error;
      return false;
    }
    return engine().loadSceneFromJson(*document, "Test", "scenes/Test.json");
  }

  // Climbs from the object to its root and puts each parent's name in front: "Leaf", then
  // "Mid/Leaf", then "Root/Mid/Leaf". A null object never enters the loop and gives an empty path.
  static std::string pathOf(const GameObject* object) {
    std::string path;
    for (const GameObject* o = object; o; o = o->parent())
      path = o->name() + (path.empty() ? "" : "/" + path);
    return path;
  }

  // Every object by path, in build order, with where its probe points: "A>B/C; B; B/C".
  std::string graph() const {
    std::string text;
    for (const auto& object : engine_->objects()) {
      text += (text.empty() ? "" : "; ") + pathOf(object.get());
      if (const auto* probe = object->getComponent<Probe>()) {
        // An unset target or an empty label leaves no mark, so an expected text without ">" or "["
        // also checks that nothing was set. A null item still shows, as a bare "+".
        if (probe->target) text += ">" + pathOf(probe->target.get());
        if (!probe->label.empty()) text += "[" + probe->label + "]";
        for (const auto& item : probe->items) text += "+" + pathOf(item.get());
      }
    }
    return text;
  }
};

// One way of writing a scene and the exact text that graph() must give for it. The construct also
// becomes the test's name, so two cases may not share one.
struct GraphCase {
  const char* construct;
  const char* scene;
  const char* graph;
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const GraphCase& c, std::ostream* out) {
  *out << c.construct;
}

// Takes only the parameter interface, because TestWithParam would bring in a second copy of the
// gtest base class beside the one the fixture already has.
class SceneGraphTest : public SceneFormatTest, public ::testing::WithParamInterface<GraphCase> {};

TEST_P(SceneGraphTest, EachConstructBuildsItsObjectGraph) {
  // Stops here on a refusal, since a graph comparison would then only hide the cause. The log line
  // is read only when the assertion fails.
  ASSERT_TRUE(loadText(GetParam().scene)) << logLines().back().text;
  EXPECT_EQ(graph(), GetParam().graph);
}

// Relative paths start at the object that carries the component: from B/C, "../D" is B/D and
// "../D/../C/E" comes back to B/C/E. Numeric ids and paths may be mixed, and an object placed by
// "parent" is listed where its own entry stands, as Root/Side is after Root/Mid/Leaf. In the
// template case with two instances, a scene object named "holder" stands by as a decoy: each arm
// must still point to its own H1 or H2. The part brought in by the include refers back to Hub in
// the scene around it.
INSTANTIATE_TEST_SUITE_P(
    Constructs, SceneGraphTest,
    ::testing::Values(
        GraphCase{"path", R"({"objects": [
          {"name": "A", "components": [{"type": "Probe", "fields": {"target": "B/C"}}]},
          {"name": "B", "children": [{"name": "C"}]}]})",
                  "A>B/C; B; B/C"},
        GraphCase{"relative path", R"({"objects": [
          {"name": "B", "children": [
            {"name": "C", "components": [{"type": "Probe", "fields": {"target": "../D",
              "items": [".", "..", "./E", "../D/../C/E"]}}],
              "children": [{"name": "E"}]},
            {"name": "D"}]}]})",
                  "B; B/C>B/D+B/C+B+B/C/E+B/C/E; B/C/E; B/D"},
        GraphCase{"nested child beside numeric parent", R"({"objects": [
          {"id": 1, "name": "Root", "children": [{"name": "Mid", "children": [{"name": "Leaf"}]}]},
          {"id": 2, "name": "Side", "parent": 1, "components": [{"type": "Probe",
            "fields": {"target": "Root/Mid/Leaf", "items": [1]}}]}]})",
                  "Root; Root/Mid; Root/Mid/Leaf; Root/Side>Root/Mid/Leaf+Root"},
        GraphCase{"template with override", R"({"objects": [
          {"name": "Target"},
          {"template": "format_holder", "name": "H1", "overrides": {
            "arm:Probe.target": "Target", "Probe.label": "changed"}}]})",
                  "Target; H1>H1/arm[changed]; H1/arm>Target"},
        GraphCase{"template references stay in their instance", R"({"objects": [
          {"name": "holder"},
          {"name": "Row", "children": [
            {"template": "format_holder", "name": "H1"},
            {"template": "format_holder", "name": "H2"}]}]})",
                  "holder; Row; Row/H1>Row/H1/arm; Row/H1/arm>Row/H1; Row/H2>Row/H2/arm; "
                  "Row/H2/arm>Row/H2"},
        GraphCase{"include", R"({"objects": [
          {"id": 1, "name": "Hub", "components": [{"type": "Probe", "fields": {
            "target": "Box/Part/Piece", "items": [1]}}]},
          {"name": "Box", "children": [{"include": "format/part.json"}]}]})",
                  "Hub>Box/Part/Piece+Hub; Box; Box/Part; Box/Part/Piece>Hub+Box/Part"},
        GraphCase{"comment", R"(// a scene with comments
          {"objects": [ /* one object */ {"name": "A", // its name
            "components": [{"type": "Probe", "fields": {"label": "/* kept */ // too"}}]}]})",
                  "A[/* kept */ // too]"}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in a case name, so "relative path"
      // becomes "relative_path". The cast is needed because isalnum is undefined for a negative
      // char.
      std::string name = info.param.construct;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(SceneFormatTest, PlacedInstanceTakesNamePositionAndRotation) {
  ASSERT_TRUE(loadText(R"({"objects": [{"name": "Parent", "position": [10, 0, 0], "children": [
    {"template": "format_holder", "name": "H", "position": [1, 2, 3], "rotation": [0, 90, 0]}]}]})"));
  GameObject* arm = engine().findObject("arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->parent()->name(), "H");
  // The parent's x of 10 plus the instance's own 1.
  EXPECT_NEAR(arm->parent()->transform().position().x, 11.0f, 1e-4f);
  // The arm sits one unit ahead of its holder, which faces along +x.
  EXPECT_NEAR(arm->transform().position().x, 12.0f, 1e-4f);
  // Without the quarter turn the arm would lie ahead along z, at x 11 and z 4, so this check and
  // the one above both depend on the rotation being applied.
  EXPECT_NEAR(arm->transform().position().z, 3.0f, 1e-4f);
}

TEST_F(SceneFormatTest, CreatedMomentsSeeInstancesBuiltInFull) {
  Probe::journal().clear();
  ASSERT_TRUE(loadText(R"({"objects": [{"template": "format_holder", "name": "H"}]})"));
  // The root's moment is the very first line, ahead of anything the arm writes.
  EXPECT_EQ(Probe::journal().front(), "H created");
  EXPECT_EQ(engine().findObject("H")->getComponent<Probe>()->target.get(),
            engine().findObject("arm"));
}

TEST_F(SceneFormatTest, InstantiateBuildsTheSameInstanceAsAScene) {
  GameObject* root = engine().instantiate("format_holder", glm::vec3(0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(root, nullptr);
  // No scene entry gives the instance a name here, so the root keeps the template's own, "holder",
  // where a placed one would be called H.
  EXPECT_EQ(graph(), "holder>holder/arm; holder/arm>holder");
}

// A faulty scene and a piece of the message its refusal must log. The message is searched for as a
// substring, so a case may leave out the leading file name.
struct ErrorCase {
  const char* fault;
  const char* scene;
  const char* message;
};
// Has to stay in the same namespace as ErrorCase, because gtest finds it through the type of its
// argument.
void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << c.fault;
}

class SceneFormatErrorTest : public SceneFormatTest,
                             public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneFormatErrorTest, RefusedWithTheProblemNamed) {
  // A valid scene runs first, so the last check can show that a refused load leaves the running
  // objects alone.
  ASSERT_TRUE(loadText(R"({"objects": [{"name": "Running"}]})"));
  EXPECT_FALSE(loadText(GetParam().scene));
  EXPECT_TRUE(logContains(GetParam().message)) << logLines().back().text;
  EXPECT_NE(engine().findObject("Running"), nullptr);
}

// Messages name an object by its id when it has one and by its name otherwise, which is how the
// two twins are told apart. From the scenes folder the first ".." of "../../outside.json" reaches
// assets and the second leaves it. The cycle message lists the chain up to the first file that
// repeats.
INSTANTIATE_TEST_SUITE_P(
    Faults, SceneFormatErrorTest,
    ::testing::Values(
        ErrorCase{"unknown path", R"({"objects": [{"name": "A", "children": [{"name": "B"}]},
          {"name": "C", "components": [{"type": "Probe", "fields": {"target": "A/X"}}]}]})",
                  "scenes/Test.json: object \"C\", component Probe, field target: no object at "
                  "path \"A/X\": nothing named \"X\" under \"A\""},
        ErrorCase{"ambiguous name", R"({"objects": [{"name": "Twin"}, {"id": 4, "name": "Twin"},
          {"name": "C", "components": [{"type": "Probe", "fields": {"target": "Twin"}}]}]})",
                  "path \"Twin\": \"Twin\" names more than one object: scenes/Test.json: object "
                  "\"Twin\" and scenes/Test.json: object 4 (\"Twin\")"},
        ErrorCase{"include outside assets", R"({"objects": [{"include": "../../outside.json"}]})",
                  "scenes/Test.json: include \"../../outside.json\" leaves the assets folder"},
        ErrorCase{"absolute include", R"({"objects": [{"include": "/etc/passwd"}]})",
                  "include \"/etc/passwd\" leaves the assets folder"},
        ErrorCase{"include cycle", R"({"objects": [{"include": "format/cycle_a.json"}]})",
                  "include cycle: scenes/Test.json -> scenes/format/cycle_a.json -> "
                  "scenes/format/cycle_b.json -> scenes/format/cycle_a.json"},
        ErrorCase{"override of unknown field", R"({"objects": [{"template": "format_holder",
          "name": "H", "overrides": {"arm:Probe.colour": 1}}]})",
                  "scenes/Test.json: object \"H\", override \"arm:Probe.colour\": component "
                  "Probe, field colour: no such field"},
        ErrorCase{"override of unknown child", R"({"objects": [{"template": "format_holder",
          "name": "H", "overrides": {"leg:Probe.label": "x"}}]})",
                  "override \"leg:Probe.label\": no object at path \"./leg\""},
        ErrorCase{"template name with a folder", R"({"objects": [{"template": "../outside"}]})",
                  "template \"../outside\": a template name is a plain file name"}),
    [](const auto& info) {
      std::string name = info.param.fault;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(SceneFormatTest, EveryProblemOfAFileIsListedInOneRefusal) {
  EXPECT_FALSE(loadText(R"({"objects": [
    {"name": "A", "tag": 3, "components": [{"type": "Probe", "fields": {"target": "Nope"}},
                                           {"type": "Missing"}]},
    {"name": "B", "components": [{"type": "Probe", "fields": {"counter": "x", "colour": 1}}]},
    {"include": "format/cycle_a.json"},
    {"template": "format_holder", "overrides": {"Probe.colour": 1}}]})"));
  const std::string& message = logLines().back().text;
  // Three problems in A (tag, target, component type), two in B (counter, colour), then the
  // include cycle and the override make seven. Searching backwards from position 0 matches only at
  // the start of the line.
  EXPECT_EQ(message.rfind("Scene refused: 7 problems:", 0), 0u) << message;
  for (const char* part :
       {"object \"A\", field tag: expected a text", "field target: no object at path \"Nope\"",
        "component Missing: no such component type", "field counter: expected a number",
        "field colour: no such field", "include cycle", "override \"Probe.colour\""})
    EXPECT_NE(message.find(part), std::string::npos) << part;
  // No scene was loaded before, so even the valid parts of the refused file must have left nothing
  // behind.
  EXPECT_EQ(engine().objects().size(), 0u);
}

}  // namespace
}  // namespace sp::test
