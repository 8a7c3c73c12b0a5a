#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script/compare.h"
#include "app/script/hooks.h"
#include "platform/engine/asset_document_cache.h"
#include "platform/engine/wall_clock.h"
#include "platform/sdk/ad_simulation.h"

namespace sp {
class Engine;
}

namespace sp::script {

struct ScriptOptions {
  // The saved-progress folder; none: a fresh temporary folder, removed afterwards.
  std::optional<std::filesystem::path> dataDir;
  std::filesystem::path assetsDir;  // empty: the engine's default ($SP_ASSETS, else assets/)
  std::string firstScene = "Boot";
  std::uint64_t seed = 0;
  bool echoLog = false;  // print the game's diagnostic lines as they are written
};

struct ScriptResult {
  int passed = 0;  // expect lines that held
  int failed = 0;  // lines that did not hold or could not be run
};

// Runs a scenario script in a headless game that starts like a fresh process, printing each
// failed line and then the summary line "N passed, M failed".
class ScriptRunner {
 public:
  ScriptRunner(ScriptOptions options, std::ostream& out);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // `label` names the script in failure lines.
  ScriptResult run(std::string_view label, std::string_view text);
  ScriptResult runFile(const std::filesystem::path& file);
  // The data folder of the last run (a temporary one is gone once the run is over).
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  struct Outcome {
    enum class Kind { Done, Passed, Failed };
    Kind kind = Kind::Done;
    std::string message;
  };
  using Words = std::vector<std::string>;
  using Command = Outcome (ScriptRunner::*)(const Words&);

  static Outcome done() { return {}; }
  static Outcome passed() { return {Outcome::Kind::Passed, {}}; }
  static Outcome failed(std::string message) { return {Outcome::Kind::Failed, std::move(message)}; }
  static const std::vector<std::pair<std::string_view, Command>>& commands();

  bool prepareDataDir(std::string& error);
  void removeTemporaryDataDir();
  std::string startGame();
  void endGame();
  Outcome runLine(const std::string& line);
  bool running() const;
  // Runs up to `count` frames, stopping early when the game quits.
  void runFrames(long long count);
  std::string loadScene(const std::string& name);

  Outcome advance(const Words& words);
  Outcome advanceClock(const std::string& word);
  Outcome frames(const Words& words);
  Outcome until(const Words& words);
  Outcome scene(const Words& words);
  Outcome set(const Words& words);
  Outcome call(const Words& words);
  Outcome press(const Words& words);
  Outcome key(const Words& words);
  Outcome enter(const Words& words);
  Outcome leave(const Words& words);
  Outcome trigger(const Words& words, TriggerChange change);
  Outcome expect(const Words& words);
  Outcome expectLog(const Words& words, std::size_t pos, bool negated, bool errorsOnly);
  Outcome expectAnalytics(const Words& words, std::size_t pos, bool negated);
  Outcome expectProgression(const Words& words, std::size_t pos, bool negated);
  Outcome expectSceneRefused(const Words& words, std::size_t pos);
  static Outcome countOutcome(std::int64_t found, CompareOp op, std::int64_t expected,
                              const std::string& what);
  Outcome log(const Words& words);
  Outcome net(const Words& words);
  Outcome ads(const Words& words);
  Outcome restart(const Words& words);
  Outcome quit(const Words& words);
  Outcome goTo(const Words& words);
  Outcome hold(const Words& words);
  std::optional<std::vector<AnalyticsEvent>> analytics();

  ScriptOptions options_;
  std::ostream& out_;
  std::filesystem::path dataDir_;
  bool temporaryDataDir_ = false;
  std::unique_ptr<Engine> engine_;
  // The parsed scene and template files, kept from one game (or run) to the next.
  std::shared_ptr<AssetDocumentCache> assetDocuments_ = std::make_shared<AssetDocumentCache>();
  bool reachable_ = true;
  AdSimulation ads_;
  WallClock::Setting clock_;                      // the device's clock, carried across restarts
  std::vector<AnalyticsEvent> earlierAnalytics_;  // from the processes before a restart
};

// `saddle-patrol script FILE`: runs FILE and returns the exit status (0 only when nothing failed).
int runScript(const std::filesystem::path& file, const ScriptOptions& options, std::ostream& out);

}  // namespace sp::script
