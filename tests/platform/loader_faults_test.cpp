/*
 * Feeds the scene and template loader broken, oversized and out-of-place input and checks that it
 * refuses with a short message that says where the trouble is. Each test writes its files into a
 * private folder, asks the engine to load or instantiate them, then looks at the return value, the
 * log and the objects present. The log is shared and keeps growing, so tests that try several
 * inputs clear it before each one. Some tests also check the accepted neighbour of a refused case,
 * such as a long parent chain without a loop or a link that stays inside the folder.
 */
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
  // The process id keeps test processes running side by side apart, and the counter does the same
  // for tests within one process. Removing the folder first clears what an earlier run with the
  // same id may have left.
  LoaderFaultTest() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("sp-loader-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    // The folders must exist before any write(), since opening an output stream does not create
    // missing directories.
    std::filesystem::create_directories(root_ / "assets" / "scenes");
    std::filesystem::create_directories(root_ / "assets" / "templates");
    // A well-formed scene, so that if a name did reach it, it would load and an object named
    // "Outsider" would show up.
    write("outside.json", R"({"objects": [{"name": "Outsider"}]})");
    setLogEcho(false);
    clearLog();
    EngineConfig config;
    config.dataDir = root_ / "data";
    config.assetsDir = root_ / "assets";
    engine_ = std::make_unique<Engine>(config);
  }
  // The engine goes first because its data and assets folders both lie under the root that is
  // deleted next.
  ~LoaderFaultTest() override {
    engine_.reset();
    std::filesystem::remove_all(root_);
  }

  // The stream is a temporary that closes at the end of the statement, so the text is on file
  // before the engine is asked to read it. An existing file is replaced, and a failed write is not
  // reported here.
  void write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative) << text;
  }
  Engine& engine() { return *engine_; }

  std::filesystem::path root_;
  std::unique_ptr<Engine> engine_;
};

// The largest double is about 1.8e308, so 1e999 has no finite value. It is treated as a fault of
// the whole file, for a scene and a template alike, instead of reaching a position or scale as
// infinity.
TEST_F(LoaderFaultTest, NumberTooLargeForADoubleRefusesTheFile) {
  write("assets/scenes/Huge.json", R"({"objects": [{"name": "a", "position": [1e999, 0, 0]}]})");
  write("assets/templates/huge.json", R"({"objects": [{"name": "a", "scale": [1, 1e999, 1]}]})");
  EXPECT_FALSE(engine().loadSceneNow("Huge"));
  EXPECT_TRUE(logContains("scenes/Huge.json: not valid JSON"));
  EXPECT_EQ(engine().instantiate("huge", glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_TRUE(logContains("templates/huge.json: not valid JSON"));
}

// The loader keeps the text it has read and compares it with the disk only when asked. After the
// edit both files are listed as changed, yet a new crate still has the tag "Old"; loading the
// scene again brings "New" and empties the list.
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

// Depth has to be checked before anything walks the value recursively, because 50000 levels could
// exhaust the stack. The length limit on log lines shows that the value itself, 100000 brackets
// long, is not printed.
TEST_F(LoaderFaultTest, DeeplyNestedValueIsRefusedWithoutPrintingIt) {
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  write("assets/scenes/Deep.json", R"({"objects": [{"id": )" + deep + "}]}");
  EXPECT_FALSE(engine().loadSceneNow("Deep"));
  EXPECT_TRUE(logContains("scenes/Deep.json: nested more than"));
  for (const auto& line : logLines()) EXPECT_LT(line.text.size(), 400u);

  // The same value built in code.
  nlohmann::json value = 1;
  // Each round wraps the previous value in a new list and moves it, so the nest grows to 50000
  // levels without being copied.
  for (int i = 0; i < 50000; ++i) value = nlohmann::json::array({std::move(value)});
  // The innermost braces form the key and value, the next pair makes the object and the outer pair
  // the list of objects. This route never goes through the text parser, so the depth limit must
  // hold for ready-made values too.
  nlohmann::json scene = {{"objects", {{{"id", std::move(value)}}}}};
  EXPECT_FALSE(engine().loadSceneFromJson(scene, "Deep", "scenes/Deep.json"));
}

// The bad value is a list of 1000001 numbers, about two million characters as text. The message
// must quote its beginning, enough to recognise it, while each log line stays under 400
// characters.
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

// Tries each name through four entrances: loading now, loading at a later frame, loading in the
// background and instantiating. The list holds climbing paths, a subfolder, a hidden file, an
// absolute path, the parent folder and an empty name.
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
    // The background load is refused on the spot: it is done and failed before any frame has run.
    EXPECT_TRUE(load->isDone && load->failed);
    // Gives requests that were put off a chance to act, so the scene check below shows that none
    // of them replaced "Here".
    engine().runFrames(4);
    EXPECT_EQ(engine().activeSceneName(), "Here");
    EXPECT_TRUE(logContains("a scene name is a plain file name"));
    clearLog();
    EXPECT_EQ(engine().instantiate(name, glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(logContains("a template name is a plain file name"));
  }
  EXPECT_EQ(engine().findObject("Outsider"), nullptr);
  // An ordinary name still works after the refusals.
  EXPECT_NE(engine().instantiate("ok", glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
}

TEST_F(LoaderFaultTest, LongParentChainLoadsAndALoopAtItsEndIsFound) {
  constexpr int kCount = 80000;
  // Builds objects 1 to 80000 where each names the one before it as parent. With the loop flag,
  // object 1 also gets object 80000 as its parent, which closes the ring; without it, object 1 is
  // a root.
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
  // An exact count also shows that the refused loop left no objects behind.
  EXPECT_EQ(engine().objects().size(), static_cast<std::size_t>(kCount));
  EXPECT_TRUE(engine().objects().back()->activeInHierarchy());
  write("assets/scenes/Next.json", R"({"objects": [{"name": "next"}]})");
  // Leaving the scene takes the whole 80000-link chain apart, so destruction has to cope with that
  // depth as well as loading.
  ASSERT_TRUE(engine().loadSceneNow("Next"));
  EXPECT_EQ(engine().objects().size(), 1u);
}

// Files that expand without bound are refused quickly, with the chain of files named: a chain of
// templates or includes each placing the next, and files each placing the next one twice.
TEST_F(LoaderFaultTest, ExpansionPastTheLimitsIsRefusedWithItsChain) {
  // Far longer than the 64 levels allowed. The last file names a number 1000 that is never
  // written, so a loader that followed the chain to its end would fail with another message than
  // the expected one.
  constexpr int kChain = 1000;
  for (int i = 0; i < kChain; ++i) {
    const std::string next = std::to_string(i + 1);
    write("assets/templates/t" + std::to_string(i) + ".json",
          R"({"objects": [{"name": "T", "children": [{"template": "t)" + next + R"("}]}]})");
    write("assets/scenes/i" + std::to_string(i) + ".json",
          R"({"objects": [{"include": "i)" + next + R"(.json"}]})");
  }
  write("assets/scenes/TemplateChain.json", R"({"objects": [{"template": "t0"}]})");
  write("assets/scenes/IncludeChain.json", R"({"objects": [{"include": "i0.json"}]})");
  // Files 0 to 20 each place the next one twice and file 21 is a single leaf, which would make
  // 2^21, or 2097152, leaves. The nesting is only about 22 deep, so the depth limit does not catch
  // it and the limit of 200000 objects must.
  for (int i = 0; i < 21; ++i) {
    const std::string next = std::to_string(i + 1);
    write("assets/templates/d" + std::to_string(i) + ".json",
          R"({"objects": [{"name": "D", "children": [{"template": "d)" + next +
              R"("}, {"template": "d)" + next + R"("}]}]})");
    write("assets/scenes/w" + std::to_string(i) + ".json", R"({"objects": [{"include": "w)" + next +
                                                               R"(.json"}, {"include": "w)" + next +
                                                               R"(.json"}]})");
  }
  write("assets/templates/d21.json", R"({"objects": [{"name": "Leaf"}]})");
  write("assets/scenes/w21.json", R"({"objects": [{"name": "Leaf"}]})");
  write("assets/scenes/TemplateDoubling.json", R"({"objects": [{"template": "d0"}]})");
  write("assets/scenes/IncludeDoubling.json", R"({"objects": [{"include": "w0.json"}]})");

  struct Case {
    const char* scene;
    // The start of the expected text, up to the first files of the chain; the rest of the chain is
    // not compared.
    const char* message;
  };
  for (const Case& c : {
           Case{"TemplateChain",
                "nest more than 64 levels deep: scenes/TemplateChain.json -> "
                "templates/t0.json -> templates/t1.json"},
           Case{"IncludeChain",
                "nest more than 64 levels deep: scenes/IncludeChain.json -> "
                "scenes/i0.json -> scenes/i1.json"},
           Case{"TemplateDoubling",
                "would build more than 200000 objects (in "
                "scenes/TemplateDoubling.json -> templates/d0.json"},
           Case{"IncludeDoubling",
                "would build more than 200000 objects (in "
                "scenes/IncludeDoubling.json -> scenes/w0.json"},
       }) {
    SCOPED_TRACE(c.scene);
    clearLog();
    EXPECT_FALSE(engine().loadSceneNow(c.scene));
    EXPECT_TRUE(logContains(c.message)) << (logLines().empty() ? "" : logLines().back().text);
  }
}

// A scene, template or include that is a symbolic link out of the assets folder is refused; a
// link that stays inside it is followed.
TEST_F(LoaderFaultTest, SymbolicLinksOutOfTheAssetsAreRefused) {
  write("outside_template.json", R"({"objects": [{"name": "Outsider"}]})");
  write("assets/scenes/Inside.json", R"({"objects": [{"name": "Insider"}]})");
  namespace fs = std::filesystem;
  // The link's own name is a plain file name, so the name check has no reason to object. Only
  // following the link shows that it leads out of the assets folder.
  fs::create_symlink(root_ / "outside.json", root_ / "assets/scenes/Linked.json");
  fs::create_symlink(root_ / "outside_template.json", root_ / "assets/templates/linked.json");
  fs::create_symlink(root_ / "outside.json", root_ / "assets/scenes/linked_part.json");
  fs::create_symlink(root_ / "assets/scenes/Inside.json", root_ / "assets/scenes/Alias.json");
  // These two scenes are ordinary files themselves and reach the links indirectly, one through an
  // include and the other through a template.
  write("assets/scenes/Includer.json", R"({"objects": [{"include": "linked_part.json"}]})");
  write("assets/scenes/Placer.json", R"({"objects": [{"template": "linked"}]})");

  for (const char* scene : {"Linked", "Includer", "Placer"}) {
    SCOPED_TRACE(scene);
    clearLog();
    EXPECT_FALSE(engine().loadSceneNow(scene));
    EXPECT_TRUE(logContains("the assets folder")) << logLines().back().text;
    EXPECT_EQ(engine().findObject("Outsider"), nullptr);
  }
  EXPECT_EQ(engine().instantiate("linked", glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_TRUE(engine().loadSceneNow("Alias")) << logLines().back().text;
  EXPECT_NE(engine().findObject("Insider"), nullptr);
}

// An id past 64 signed bits is refused, not read as another number; a parse error that quotes
// bytes which are not UTF-8 writes them escaped.
TEST_F(LoaderFaultTest, IdsOutOfRangeAndBrokenBytesAreReportedPlainly) {
  // The id is 2^64 - 1, whose bits read as a signed 64-bit number give -1, the very parent that
  // "b" asks for. If the id wrapped round, "b" would find its parent; the second message proves
  // that it does not.
  write("assets/scenes/BigId.json",
        R"({"objects": [{"name": "a", "id": 18446744073709551615}, {"name": "b", "parent": -1}]})");
  EXPECT_FALSE(engine().loadSceneNow("BigId"));
  EXPECT_TRUE(logContains("object 18446744073709551615 (\"a\"), field id: expected an integer id"))
      << logLines().back().text;
  EXPECT_TRUE(logContains("field parent: no object with id -1"));

  clearLog();
  // The bytes FF and FE never occur in valid UTF-8. The message must show them as the readable
  // text \xFF, and no log line may carry the raw byte.
  write("assets/scenes/Bytes.json", "{\"objects\": [\xff\xfe]}");
  EXPECT_FALSE(engine().loadSceneNow("Bytes"));
  EXPECT_TRUE(logContains("not valid JSON"));
  EXPECT_TRUE(logContains("\\xFF"));
  for (const auto& line : logLines()) EXPECT_EQ(line.text.find('\xff'), std::string::npos);
}

}  // namespace
}  // namespace sp::test
