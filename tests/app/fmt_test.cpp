/*
 * Tests the canonical layout of JSON asset files at two levels. The text-level tests pass strings
 * through canonicalForm and compare the result exactly, then pass the result through again to show
 * that it no longer changes. The command-level tests build a small asset folder and call runFmt on
 * it in check or rewrite mode, judging the status, the two output streams and the bytes left on
 * disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/fmt/fmt_command.h"
#include "app/fmt/json_layout.h"

namespace sp::test {
namespace {

struct FmtCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores only.
  const char* name;
  const char* input;
  const char* canonical;
};

class CanonicalFormTest : public ::testing::TestWithParam<FmtCase> {};

// Formatting must be stable: if a second pass altered the text, a file just rewritten would fail
// the next check.
TEST_P(CanonicalFormTest, WritesTheCanonicalFormAndKeepsIt) {
  std::string error;
  const auto once = assetfmt::canonicalForm(GetParam().input, error);
  // An assertion that stops the test, because the lines below read the value.
  ASSERT_TRUE(once) << error;
  EXPECT_EQ(*once, GetParam().canonical);
  const auto twice = assetfmt::canonicalForm(*once, error);
  ASSERT_TRUE(twice) << error;
  EXPECT_EQ(*twice, *once);
}

// Numbers keep their spelling, since 12345678901234567890 would not survive a trip through a
// double. Known scene keys are put in order and the unknown "mystery" lands before "components",
// while the keys inside "fields" keep theirs. "far" would take 98 characters on one line, three
// vectors of 27, one of 9 and the punctuation, so it opens; "deep" opens although it is short,
// because of its nesting.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanonicalFormTest,
    ::testing::Values(
        FmtCase{"vectors_one_number_a_line",
                "{\"objects\": [\n {\n  \"position\": [\n   8,\n   0,\n   160\n  ],\n"
                "  \"name\": \"Box\"\n }\n]}",
                "{\n  \"objects\": [{\"name\": \"Box\", \"position\": [8, 0, 160]}]\n}\n"},
        FmtCase{"numbers_keep_their_text",
                R"({"a": [0.50, 1e3, -0.0, 1E-2, 12345678901234567890], "b": "caf\u00e9"})",
                "{\"a\": [0.50, 1e3, -0.0, 1E-2, 12345678901234567890], \"b\": \"caf\\u00e9\"}\n"},
        FmtCase{"scene_object_and_component_keys_in_order",
                R"({"objects": [{"children": [], "components": [{"fields": {"z": 1, "a": 2},
                   "enabled": false, "type": "Probe"}], "scale": [1, 1, 1], "mystery": 3,
                   "tag": "T", "name": "N"}]})",
                "{\n"
                "  \"objects\": [\n"
                "    {\n"
                "      \"name\": \"N\",\n"
                "      \"tag\": \"T\",\n"
                "      \"scale\": [1, 1, 1],\n"
                "      \"mystery\": 3,\n"
                "      \"components\": [{\"type\": \"Probe\", \"enabled\": false, \"fields\": "
                "{\"z\": 1, \"a\": 2}}],\n"
                "      \"children\": []\n"
                "    }\n"
                "  ]\n"
                "}\n"},
        FmtCase{"comments_stay_where_they_stand",
                "// header\n{\"objects\": [ // the list\n"
                "  /* first */ {\"name\": \"A\"}, // after A\n"
                "\n"
                "  // before B\n"
                "  {\"name\": \"B\"}\n"
                "  // at the end\n"
                "]} // after all\n"
                "// footer\n",
                "// header\n"
                "{\n"
                "  \"objects\": [  // the list\n"
                "    /* first */\n"
                "    {\"name\": \"A\"},  // after A\n"
                "\n"
                "    // before B\n"
                "    {\"name\": \"B\"}\n"
                "    // at the end\n"
                "  ]\n"
                "}  // after all\n"
                "// footer\n"},
        FmtCase{"nested_arrays_pack_until_too_wide",
                R"({"points": [[0, 0, 350], [30, 0, 350]], "far": [[1000000, 2000000, 3000000],
                   [1000000, 2000000, 3000000], [1000000, 2000000, 3000000], [1, 2, 3]], "deep": [[[[1]]]]})",
                "{\n"
                "  \"points\": [[0, 0, 350], [30, 0, 350]],\n"
                "  \"far\": [\n"
                "    [1000000, 2000000, 3000000],\n"
                "    [1000000, 2000000, 3000000],\n"
                "    [1000000, 2000000, 3000000],\n"
                "    [1, 2, 3]\n"
                "  ],\n"
                "  \"deep\": [\n"
                "    [[[1]]]\n"
                "  ]\n"
                "}\n"},
        FmtCase{"already_canonical",
                "{\n  \"objects\": [\n    {\n      \"name\": \"Lamp\",\n"
                "      \"components\": [{\"type\": \"Light\", \"fields\": {\"range\": 2.50}}]\n"
                "    }\n  ]\n}\n",
                "{\n  \"objects\": [\n    {\n      \"name\": \"Lamp\",\n"
                "      \"components\": [{\"type\": \"Light\", \"fields\": {\"range\": 2.50}}]\n"
                "    }\n  ]\n}\n"},
        FmtCase{"a_comment_keeps_a_short_array_open",
                "{\"size\": [1, /* y */ 2, 3], \"empty\": {}}",
                "{\n  \"size\": [\n    1,  /* y */\n    2,\n    3\n  ],\n  \"empty\": {}\n}\n"},
        // The game's reader ends a line comment at a carriage return too.
        FmtCase{"a_line_comment_ends_at_a_carriage_return", "// c\r{\"a\": 1}\n",
                "// c\n{\"a\": 1}\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanonicalFormTest, RefusesTextThatIsNotJson) {
  // In turn: a trailing comma, a missing colon, an unclosed array, an unclosed comment and a zero
  // byte after a complete value. The last needs its length of 9 given, 3 for "[1]", 1 for the zero
  // byte and 5 for " rest"; measured as a C string it would end at the valid "[1]".
  for (std::string_view bad :
       {std::string_view("{\"a\": 1,}"), std::string_view("{\"a\" 1}"), std::string_view("[1, 2"),
        std::string_view("{\"a\": 1} /* open"), std::string_view("[1]\0 rest", 9)}) {
    std::string error;
    EXPECT_FALSE(assetfmt::canonicalForm(bad, error)) << bad;
    EXPECT_NE(error.find("line 1: expected"), std::string::npos) << error;
  }
}

class FmtCommandTest : public ::testing::Test {
 protected:
  FmtCommandTest() {
    // The process id keeps test processes running at the same time out of each other's folders. A
    // folder left by an earlier process with the same id is removed first.
    dir_ = std::filesystem::temp_directory_path() / ("sp-fmt-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    // The subfolders are made here because write() creates files but no folders.
    std::filesystem::create_directories(dir_ / "scenes" / "part");
    std::filesystem::create_directories(dir_ / "templates");
  }
  ~FmtCommandTest() override { std::filesystem::remove_all(dir_); }

  void write(const std::string& relative, const std::string& text) {
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  // Reads the bytes unchanged, so line endings count in comparisons. A file that cannot be opened
  // reads as empty text.
  std::string read(const std::string& relative) {
    std::ifstream in(dir_ / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Clears both streams first, so they hold the output of the latest run only. With no files
  // named, the whole test folder is passed.
  int run(bool check, std::vector<std::string> files = {}) {
    out_.str("");
    err_.str("");
    if (files.empty()) files.push_back(dir_.string());
    return runFmt({check, files}, out_, err_);
  }

  std::filesystem::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(FmtCommandTest, CheckNamesEachFileThatDiffersThenRewriteMakesItPass) {
  const std::string canonical = "{\"objects\": []}\n";
  write("settings.json", canonical);
  write("scenes/Messy.json", "{\"objects\":\n[]}");
  write("scenes/part/piece.json", "{ \"objects\": [ ] }");
  write("templates/box.json", canonical);

  // Checking returns 1 when a file differs. It names both files that do, one of them in a nested
  // folder, and leaves out the one already in form.
  EXPECT_EQ(run(true), 1);
  EXPECT_NE(out_.str().find("scenes/Messy.json: not in canonical form"), std::string::npos);
  EXPECT_NE(out_.str().find("scenes/part/piece.json: not in canonical form"), std::string::npos);
  EXPECT_EQ(out_.str().find("box.json"), std::string::npos);
  // Check mode must not write: the file still has its untidy text.
  EXPECT_EQ(read("scenes/Messy.json"), "{\"objects\":\n[]}");

  // Rewriting returns 0 even though files had to change, and the check after it then finds nothing
  // to report.
  EXPECT_EQ(run(false), 0);
  EXPECT_EQ(read("scenes/Messy.json"), canonical);
  EXPECT_EQ(read("scenes/part/piece.json"), canonical);
  EXPECT_EQ(run(true), 0) << out_.str();
}

TEST_F(FmtCommandTest, AFileThatDoesNotParseIsNamedAndLeftAlone) {
  write("scenes/Broken.json", "{\"objects\": [}");
  // A file that cannot be parsed gives 2, distinct from the 1 of a file that is merely untidy, and
  // rewriting leaves its bytes as they were.
  EXPECT_EQ(run(false, {(dir_ / "scenes/Broken.json").string()}), 2);
  EXPECT_NE(err_.str().find("Broken.json: not valid JSON"), std::string::npos) << err_.str();
  EXPECT_EQ(read("scenes/Broken.json"), "{\"objects\": [}");
  EXPECT_EQ(run(true, {(dir_ / "scenes/Missing.json").string()}), 2);
  EXPECT_NE(err_.str().find("Missing.json: cannot be opened"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace sp::test
