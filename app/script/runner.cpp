/*
 * Plays a script's text line by line against an Engine that the runner owns, and tallies the
 * outcomes. run() resets the per-run state, prepares a data folder, starts the game, sends each
 * line through the command table and then tears everything down in reverse order. What has to
 * outlive one engine, such as the clock setting and the recorded analytics, is kept in the runner:
 * startGame() hands settings to a new engine and endGame() collects them from the old one.
 * Failures inside a command become outcomes, so a bad line does not stop the lines after it.
 */
#include "app/script/runner.h"

#include "app/exit_status.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <fstream>
#include <ostream>
#include <sstream>

#include "app/game_start.h"
#include "app/script/parser.h"
#include "app/script/service_paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace sp::script {
namespace {

// Cutting \r as well lets scripts with Windows line ends work, since runFile reads in binary mode.
// The result is a view into the argument, so it must not outlive that text.
std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The first error line written since `mark` (an index into the kept log lines): the cause.
std::string firstErrorSince(std::size_t mark) {
  const auto& lines = logLines();
  // A mark beyond the end means the log has become shorter since it was taken, so the search
  // covers what is left.
  if (mark > lines.size()) mark = 0;
  for (std::size_t i = mark; i < lines.size(); ++i)
    if (lines[i].level == LogLevel::Error) return lines[i].text;
  return "no reason was logged";
}

}  // namespace

ScriptRunner::ScriptRunner(ScriptOptions options, std::ostream& out)
    : options_(std::move(options)), out_(out) {}

// The game ends before its folder is removed, because quitting makes a last save. After a
// completed run both calls find nothing to do.
ScriptRunner::~ScriptRunner() {
  endGame();
  removeTemporaryDataDir();
}

// Maps the first word of a line to its handler. runLine searches this table, so a new command
// needs an entry here as well as its method.
const std::vector<std::pair<std::string_view, ScriptRunner::Command>>& ScriptRunner::commands() {
  static const std::vector<std::pair<std::string_view, Command>> table = {
      {"advance", &ScriptRunner::advance}, {"frames", &ScriptRunner::frames},
      {"until", &ScriptRunner::until},     {"scene", &ScriptRunner::scene},
      {"set", &ScriptRunner::set},         {"call", &ScriptRunner::call},
      {"press", &ScriptRunner::press},     {"key", &ScriptRunner::key},
      {"enter", &ScriptRunner::enter},     {"leave", &ScriptRunner::leave},
      {"expect", &ScriptRunner::expect},   {"log", &ScriptRunner::log},
      {"net", &ScriptRunner::net},         {"ads", &ScriptRunner::ads},
      {"restart", &ScriptRunner::restart}, {"quit", &ScriptRunner::quit},
      {"goto", &ScriptRunner::goTo},       {"hold", &ScriptRunner::hold},
  };
  return table;
}

bool ScriptRunner::prepareDataDir(std::string& error) {
  if (options_.dataDir) {
    dataDir_ = *options_.dataDir;
    temporaryDataDir_ = false;
    return true;
  }
  std::string pattern =
      (std::filesystem::temp_directory_path() / "saddle-patrol-script-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so on success pattern holds the real folder
  // name.
  if (!mkdtemp(pattern.data())) {
    error = fmt::format("no temporary data folder could be made from {}", pattern);
    return false;
  }
  dataDir_ = pattern;
  temporaryDataDir_ = true;
  return true;
}

// A folder given through the options is left alone. dataDir_ keeps its value for dataDir(), and an
// error while deleting does not change the script's result.
void ScriptRunner::removeTemporaryDataDir() {
  if (!temporaryDataDir_) return;
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
  temporaryDataDir_ = false;
}

// Returns an empty text on success. If the first scene cannot be loaded, engine_ stays set, so
// later script lines still have a game to act on until endGame().
std::string ScriptRunner::startGame() {
  EngineConfig config;
  config.assetsDir = options_.assetsDir;
  config.dataDir = dataDir_;
  config.seed = options_.seed;
  config.internetReachable = reachable_;
  config.assetDocuments = assetDocuments_;
  const std::size_t mark = logLines().size();
  try {
    engine_ = std::make_unique<Engine>(config);
    engine_->system<SaveCounter>();  // before the first scene, so that it sees every save
    // The ad settings and the clock go in before launchGame, so the first scene already runs with
    // them.
    adSimulation(*engine_) = ads_;
    engine_->wallClock().restore(clock_);
    if (launchGame(*engine_, options_.firstScene)) return {};
  } catch (const std::exception& e) {
    return fmt::format("the game could not start: {}", e.what());
  }
  return fmt::format("the first scene \"{}\" could not be loaded: {}", options_.firstScene,
                     firstErrorSince(mark));
}

// Quits the game if it has not quit already, then takes over its clock and analytics before the
// engine is destroyed. The harvest follows the quit so that it includes what quitting itself
// records. An exception skips the rest of the harvest, but the engine is still released.
void ScriptRunner::endGame() {
  if (!engine_) return;
  try {
    if (!engine_->hasQuit()) engine_->quit();
    clock_ = engine_->wallClock().setting();
    if (auto records = recordedAnalytics(*engine_))
      earlierAnalytics_.insert(earlierAnalytics_.end(), records->begin(), records->end());
  } catch (const std::exception& e) {
    out_ << "quitting stopped by an error: " << e.what() << "\n";
  }
  engine_.reset();
}

bool ScriptRunner::running() const {
  return engine_ && !engine_->hasQuit();
}

void ScriptRunner::runFrames(long long count) {
  for (long long i = 0; i < count && running(); ++i) engine_->runFrame();
}

// Judges success by the log: after one frame, a line written since the mark must equal "Scene
// loaded: " plus the name exactly. The caller must make sure that engine_ is set.
std::string ScriptRunner::loadScene(const std::string& name) {
  const std::size_t mark = logLines().size();
  engine_->loadScene(name);
  engine_->runFrame();
  const auto& lines = logLines();
  const std::string loaded = "Scene loaded: " + name;
  for (std::size_t i = mark <= lines.size() ? mark : 0; i < lines.size(); ++i)
    if (lines[i].text == loaded) return {};
  return fmt::format("scene \"{}\" could not be loaded: {}", name, firstErrorSince(mark));
}

ScriptRunner::Outcome ScriptRunner::runLine(const std::string& line) {
  Words words;
  if (auto error = splitWords(line, words); !error.empty()) return failed(error);
  for (const auto& [name, command] : commands())
    if (words[0] == name) {
      // An exception from a command fails this line alone, and the script goes on with the next
      // one.
      try {
        return (this->*command)(words);
      } catch (const std::exception& e) {
        return failed(fmt::format("stopped by an error: {}", e.what()));
      }
    }
  return failed(fmt::format("unknown command \"{}\"", words[0]));
}

// Counts passed and failed outcomes; Done adds to neither, so a script with one successful hold
// and two expectations that hold ends with "2 passed, 0 failed".
ScriptResult ScriptRunner::run(std::string_view label, std::string_view text) {
  ScriptResult result;
  setLogEcho(options_.echoLog);
  // Log checks search all the kept lines, so lines from an earlier run must not remain.
  clearLog();
  earlierAnalytics_.clear();
  reachable_ = true;
  ads_.reset();
  clock_ = {};
  std::string error;
  if (!prepareDataDir(error)) {
    out_ << label << ": " << error << "\n";
    ++result.failed;
  } else {
    // Every static state starts from its initial values, as in a new process.
    Registry::instance().resetStatics();
    // A failed start counts as one failure, and the script's lines are still run and counted after
    // it.
    if (error = startGame(); !error.empty()) {
      out_ << label << ": " << error << "\n";
      ++result.failed;
    }
    std::istringstream lines{std::string(text)};
    std::string raw;
    for (int number = 1; std::getline(lines, raw); ++number) {
      const std::string line(trim(raw));
      if (line.empty() || line.front() == '#') continue;
      const Outcome outcome = runLine(line);
      if (outcome.kind == Outcome::Kind::Passed) ++result.passed;
      if (outcome.kind == Outcome::Kind::Failed) {
        ++result.failed;
        out_ << label << ":" << number << ": " << line << ": " << outcome.message << "\n";
      }
    }
    endGame();
    // endGame() has just appended the last game's events here, and they have no use once the run
    // is over.
    earlierAnalytics_.clear();
    removeTemporaryDataDir();
  }
  out_ << result.passed << " passed, " << result.failed << " failed\n";
  out_.flush();
  return result;
}

ScriptResult ScriptRunner::runFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    out_ << file.string() << ": cannot be opened\n0 passed, 1 failed\n";
    out_.flush();
    return {0, 1};
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string content = text.str();
  // Left in place, the mark would become part of the first word, and the first command would be
  // unknown.
  if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);  // a UTF-8 byte-order mark
  return run(file.string(), content);
}

int runScript(const std::filesystem::path& file, const ScriptOptions& options, std::ostream& out) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    out << file.string() << ": is a folder, not a script\n";
    return kExitBadInput;
  }
  if (!std::filesystem::exists(file, ec)) {
    out << file.string() << ": no such file\n";
    return kExitBadInput;
  }
  ScriptRunner runner(options, out);
  const ScriptResult result = runner.runFile(file);
  // A script that checked nothing is treated as a failure, so an empty file cannot look like a
  // success.
  if (result.passed == 0 && result.failed == 0) {
    out << file.string() << ": no expectation: a script must check something with `expect`\n";
    return kExitFailed;
  }
  return result.failed == 0 ? kExitSuccess : kExitFailed;
}

}  // namespace sp::script
