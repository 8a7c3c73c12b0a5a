#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ad_faults.h"
#include "app/game_start.h"
#include "mission/game_play_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/ui.h"
#include "platform/sdk/ad_simulation.h"
#include "platform/store/key_value_store.h"
#include "services/ad_calls.h"
#include "state/game_constants.h"
#include "state/stored_settings.h"

namespace sp {
namespace {

// What a double-coins request worth 100 comes to.
enum class Video {
  Paid,    // watched to its end: 100 coins, once
  Told,    // none could be shown: nothing paid, and the player is told so
  Skipped  // closed before its end: nothing paid, nothing said
};

struct FaultCase {
  std::vector<std::string> faults;  // each as the words after `ads` in a script
  bool online;
  Video first;
  Video second;     // a second request, 12 s after the first
  double wait = 0;  // seconds in the gameplay scene before the first request
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << (c.online ? "online" : "offline") << ", " << c.faults.size() << " faults";
}

// Splits at whitespace of any length, so no empty words come out. An empty text gives an empty
// list, which is the first input the parser must refuse below.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string nameOf(const FaultCase& c) {
  std::string name = c.online ? "" : "Offline";
  for (const auto& fault : c.faults)
    for (const auto& w : words(fault)) {
      std::string part;
      bool upper = true;
      for (char ch : w) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
          upper = true;
          continue;
        }
        part += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
      }
      name += part;
    }
  if (c.wait > 0) name += "After" + std::to_string(static_cast<int>(c.wait)) + "s";
  return name.empty() ? "NoFault" : name;
}

// The game as `saddle-patrol` runs it, with the real assets, from its first scene; then one
// double-coins video asked for by the gameplay controller.
class FaultMatrix : public ::testing::TestWithParam<FaultCase> {
 protected:
  // The process id keeps test processes that run side by side out of each other's folder. Statics
  // outlive an engine, so they are reset here, before the test builds its own.
  FaultMatrix() {
    dataDir_ =
        std::filesystem::temp_directory_path() / ("sp-fault-matrix-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    setLogEcho(false);
    clearLog();
    Registry::instance().resetStatics();
    AdCalls::connectToFacade();
  }
  // The engine goes first because it was given this folder. Left to the member's own destructor,
  // it would be destroyed after the folder is gone.
  ~FaultMatrix() override {
    engine_.reset();
    std::filesystem::remove_all(dataDir_);
  }
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
};

const char* kNoRewardText = "No Reward or No internet at the Moment";

TEST_P(FaultMatrix, StartUpReachesTheMainMenuAndOnlyACompletedVideoPays) {
  const FaultCase& c = GetParam();
  EngineConfig config;
  config.dataDir = dataDir_;
  config.internetReachable = c.online;
  engine_ = std::make_unique<Engine>(config);
  Engine& engine = *engine_;
  for (const auto& fault : c.faults)
    ASSERT_EQ(applyAdFault(words(fault), adSimulation(engine)), "");
  ASSERT_TRUE(launchGame(engine));
  while (engine.activeSceneName() != "MainMenu" && engine.time().realTime < 30) engine.runFrame();
  ASSERT_EQ(engine.activeSceneName(), "MainMenu");
  engine.runSeconds(5);  // the app-open ad of the loading screen, if any, has closed

  const nlohmann::json gamePlay = nlohmann::json::parse(R"({"objects": [
    {"name": "Controller", "components": [{"type": "GamePlayManager", "fields": {
      "lm": "Setup", "doubleBtn": "DoubleBtn", "rewardedCoinsText": "Paid",
      "rewardText": "RewardText"}}]},
    {"name": "Setup", "active": false, "components": [
      {"type": "LevelManager", "fields": {"coinsBaseValue": 100}}]},
    {"name": "DoubleBtn"},
    {"name": "Paid", "components": [{"type": "Text"}]},
    {"name": "RewardText", "components": [{"type": "Text"}]}]})");
  ASSERT_TRUE(engine.loadSceneFromJson(gamePlay, "GamePlay", "scenes/GamePlay.json"));
  engine.runFrame();
  engine.runSeconds(c.wait);
  Text& told = *engine.findObject("RewardText")->getComponent<Text>();
  const auto requestAndCheck = [&](Video expected, const char* which) {
    SCOPED_TRACE(which);
    told.text.clear();
    const int before = coins(engine.store());
    engine.findObjectOfType<GamePlayManager>()->showConsoliRewardedAd(2);
    engine.runSeconds(12);
    EXPECT_EQ(coins(engine.store()) - before, expected == Video::Paid ? 100 : 0);
    EXPECT_EQ(told.text, expected == Video::Told ? kNoRewardText : "");
  };
  requestAndCheck(c.first, "first video");
  requestAndCheck(c.second, "second video");
  // What was paid is saved: the store opened afresh holds it.
  const int coinsNow = coins(engine.store());
  ASSERT_TRUE(engine.store().flush());
  EXPECT_EQ(coins(KeyValueStore(dataDir_)), coinsNow);
}

using enum Video;
const FaultCase kFaults[] = {
    {{}, true, Paid, Paid},
    {{}, false, Told, Told},  // no network: nothing can be shown, the player is told
    {{"consent error"}, true, Paid, Paid},
    {{"primary init-fail once"}, true, Paid, Paid},
    {{"primary init-fail 3"}, true, Paid, Paid},
    {{"primary init-fail always"}, true, Paid, Paid},  // the secondary network serves
    {{"consent error", "primary init-fail always"}, true, Paid, Paid},
    {{"primary no-fill"}, true, Paid, Paid},
    {{"primary no-fill rewarded"}, true, Paid, Paid},
    {{"primary no-fill app-open"}, true, Paid, Paid},
    {{"primary no-fill interstitial", "primary no-fill mrec"}, true, Paid, Paid},
    {{"primary show-fail"}, true, Told, Told},
    {{"primary show-fail rewarded"}, true, Told, Told},
    {{"primary video skip"}, true, Skipped, Skipped},
    {{"secondary off"}, true, Paid, Paid},
    {{"secondary init-fail"}, true, Paid, Paid},
    {{"secondary no-fill"}, true, Paid, Paid},
    {{"secondary show-fail"}, true, Paid, Paid},
    {{"secondary video skip"}, true, Paid, Paid},
    {{"video skip"}, true, Skipped, Skipped},
    // loads take 9 s: the first video's replacement is still loading at the second request
    {{"slow 9"}, true, Paid, Told},
    {{"primary slow app-open 9"}, true, Paid, Paid},
    // the held video has expired: the player is told, and a fresh one serves the next request
    {{"expiry 20"}, true, Told, Paid, 10},
    {{"primary no-fill rewarded", "secondary video skip"}, true, Told, Told},
    // the secondary placement is loaded again after each failed show
    {{"primary no-fill rewarded", "secondary show-fail rewarded"}, true, Told, Told},
    {{"primary no-fill rewarded", "secondary off"}, true, Told, Told},
    {{"primary no-fill rewarded", "secondary init-fail"}, true, Told, Told},
    {{"primary no-fill rewarded", "secondary no-fill rewarded"}, true, Told, Told},
    {{"primary init-fail always", "secondary video skip"}, true, Told, Told},
    {{"primary init-fail always", "secondary off"}, true, Told, Told},
};

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrix, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return nameOf(info.param); });

TEST(AdFaults, RefusesWhatItCannotRead) {
  const char* refused[] = {"",
                           "primary",
                           "primary no-fill sometimes",
                           "secondary no-fill banner",
                           "primary init-fail -1",
                           "primary slow rewarded soon",
                           "slow -2",
                           "consent maybe",
                           "video skip twice"};
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    AdSimulation sim;
    EXPECT_NE(applyAdFault(words(text), sim), "");
    // A refused text must not leave a half-applied fault behind, so the simulation still equals a
    // fresh one.
    EXPECT_EQ(sim, AdSimulation{});
  }
  AdSimulation sim;
  ASSERT_EQ(applyAdFault(words("primary show-fail app-open"), sim), "");
  // The flags are indexed by ad format. Setting one format must leave the others alone, and a
  // reset brings back the default state.
  EXPECT_TRUE(sim.primary.showFails[static_cast<std::size_t>(AdFormat::AppOpen)]);
  EXPECT_FALSE(sim.primary.showFails[static_cast<std::size_t>(AdFormat::Rewarded)]);
  ASSERT_EQ(applyAdFault(words("reset"), sim), "");
  EXPECT_EQ(sim, AdSimulation{});
}

}  // namespace
}  // namespace sp
