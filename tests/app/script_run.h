#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "app/script/runner.h"

// Running script texts against the small test scenes of tests/assets/.
namespace sp::script::test_run {

struct ScriptRun {
  ScriptResult result;
  std::string output;
  std::filesystem::path dataDir;
};

inline ScriptOptions testOptions() {
  ScriptOptions options;
  options.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "tests" / "assets";
  options.firstScene = "ScriptTest";
  return options;
}

inline ScriptRun runText(std::string_view text, ScriptOptions options = testOptions()) {
  std::ostringstream out;
  ScriptRunner runner(options, out);
  ScriptRun run;
  run.result = runner.run("t.sps", text);
  run.output = out.str();
  run.dataDir = runner.dataDir();
  return run;
}

// The number of expect lines, each of which must hold in a script that passes whole.
inline int countExpects(std::string_view text) {
  int count = 0;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("expect")) ++count;
  return count;
}

// The summary line of a script in which every line ran and every expect line held.
inline std::string allPassed(std::string_view script) {
  return fmt::format("{} passed, 0 failed\n", countExpects(script));
}

// One line that fails on the ScriptTest scene, and a text its failure message holds.
struct FailingLine {
  std::string line;
  std::string message;
};
// Names the case in test listings instead of printing its bytes.
inline void PrintTo(const FailingLine& c, std::ostream* out) {
  *out << c.line;
}

class ScriptFailure : public ::testing::TestWithParam<FailingLine> {};

}  // namespace sp::script::test_run
