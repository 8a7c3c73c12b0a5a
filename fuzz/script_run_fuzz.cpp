// A whole scenario script run by the game's script runner on the game's and the test assets.
// Lines that only ask for long stretches of play are shortened, so one input stays quick.

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/parser.h"
#include "app/script/runner.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr double kMostSeconds = 2;
constexpr double kMostFrames = 120;

bool asksForLongPlay(const std::vector<std::string>& words) {
  const double limit = words[0] == "frames" ? kMostFrames : kMostSeconds;
  for (std::size_t i = 1; i < words.size(); ++i) {
    sp::Value value;
    double number = 0;
    if (sp::script::parseValue(words[i], value).empty() && value.toNumber(number) &&
        !(number <= limit))
      return true;
  }
  return false;
}

std::string shortened(std::string_view input) {
  std::string script;
  std::istringstream lines{std::string(input)};
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> words;
    sp::script::splitWords(line, words);
    if (!words.empty() && (words[0] == "advance" || words[0] == "frames" || words[0] == "until")) {
      if (asksForLongPlay(words)) continue;
      if (words[0] == "until" && line.find(" within ") == std::string::npos) line += " within 1";
    }
    script += line + "\n";
  }
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sp;
  // One runner for the whole process: each run starts its game afresh, as a new process would,
  // and only the parsed asset files (read again and compared on every use) carry over.
  static std::ostringstream out;
  static script::ScriptRunner runner(
      [] {
        script::ScriptOptions options;
        options.assetsDir = fuzz::assetsCopy();
        options.dataDir = fuzz::workDir() / "data";
        return options;
      }(),
      out);
  fuzz::resetProcessState();
  fuzz::freshDataDir();
  out.str({});
  runner.run("fuzzed.sps", shortened(fuzz::text(data, size)));
  // SP_FUZZ_ECHO=1 shows what each run printed, to follow a finding replayed by hand.
  static const bool echo = std::getenv("SP_FUZZ_ECHO") != nullptr;
  if (echo) std::fwrite(out.str().data(), 1, out.str().size(), stderr);
  // What the run left for the next one to clear goes now: libFuzzer runs an input a second time
  // to look for a leak whenever it allocated more than it freed.
  out.str({});
  fuzz::resetProcessState();
  return 0;
}
