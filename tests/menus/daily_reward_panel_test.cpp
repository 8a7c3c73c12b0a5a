/*
 * Loads the main menu's reward panel JSON from the repository's own assets, plays a first claim
 * through its buttons, then checks files without an engine. The fixture fixes the wall clock
 * first, openMenu() loads the scene and runs one frame, and object() and on() then reach the
 * loaded parts by name. Of the two file tests, one runs the asset check on a deliberately
 * mismatched window and the other compares the test menus' copies with the game's files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/asset_check.h"
#include "platform/engine/ui.h"
#include "platform/packages/daily_rewards_window.h"
#include "platform/packages/reward_time_text.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

// The main menu's daily-reward window as the game ships it, included into a bare scene.
class DailyRewardPanelTest : public EngineTest {
 protected:
  DailyRewardPanelTest() : EngineTest(std::filesystem::path(SP_SOURCE_DIR) / "assets") {
    engine().wallClock().set(parseRewardTime("2026-12-24T09:00:00+00:00").value());
  }

  // Gives false when the scene does not load. Callers assert on it, because the lookups that
  // follow would only throw. The single frame lets the panel do its first-frame work before
  // anything is read.
  bool openMenu() {
    const auto scene =
        nlohmann::json::parse(R"({"objects": [{"include": "main_menu/daily_reward_panel.json"}]})");
    if (!engine().loadSceneFromJson(scene, "PanelTest", "scenes/PanelTest.json")) return false;
    engine().runFrame();
    return true;
  }

  GameObject& object(const std::string& name) {
    GameObject* found = engine().findObject(name, true);
    // Throwing ends the test with the missing name in its report, so callers can use the returned
    // reference without a null check.
    if (!found) throw std::runtime_error("no object " + name);
    return *found;
  }
  template <class T>
  T& on(const std::string& name) {
    T* found = object(name).getComponent<T>();
    if (!found) throw std::runtime_error("no component on " + name);
    return *found;
  }
};

bool loggedAnError() {
  for (const LogLine& line : logLines())
    if (line.level == LogLevel::Error) return true;
  return false;
}

TEST_F(DailyRewardPanelTest, OffersSevenDaysOfCoinsRisingFrom100) {
  ASSERT_TRUE(openMenu());
  const auto& rewards = on<DailyRewards>("DailyRewardPanel").rewards;
  // An assertion, not an expectation: front() and the indexing below need a filled list.
  ASSERT_EQ(rewards.size(), 7u);
  EXPECT_EQ(rewards.front().reward, 100);
  for (std::size_t i = 1; i < rewards.size(); ++i) {
    EXPECT_GT(rewards[i].reward, rewards[i - 1].reward);
    EXPECT_EQ(rewards[i].unit, "coins");
  }
  EXPECT_EQ(on<DailyRewardTile>("Day7").dayText->text, "Day 7");
  EXPECT_EQ(on<DailyRewardsWindow>("DailyRewardPanel").tiles.size(), 7u);
}

TEST_F(DailyRewardPanelTest, AFreshInstallClaimsDayOneThroughTheButtons) {
  ASSERT_TRUE(openMenu());
  EXPECT_TRUE(object("RewardsCanvas").activeInHierarchy());
  EXPECT_EQ(on<Text>("StatusText").text, "You can claim your reward!");
  // click() answers with the reason for a refusal, and with an empty string when the click is
  // taken. After one frame the claim is still refused; 1.1 seconds later it goes through.
  EXPECT_EQ(on<Button>("ClaimButton").click(), "button \"ClaimButton\" is not interactable");
  engine().runSeconds(1.1);
  ASSERT_EQ(on<Button>("ClaimButton").click(), "");
  EXPECT_EQ(engine().store().getInt("currency"), 100);
  EXPECT_EQ(on<Text>("CoinsText").text, "100");
  EXPECT_EQ(on<Text>("MessageText").text, "You got 100 coins!");
  ASSERT_EQ(on<Button>("CloseMessageButton").click(), "");
  EXPECT_FALSE(object("RewardsCanvas").activeInHierarchy());
  EXPECT_FALSE(loggedAnError());
}

TEST(DailyRewardPanelFiles, TheCheckListsAWindowThatDoesNotFitItsCalendar) {
  const auto assets =
      std::filesystem::temp_directory_path() / ("sp-daily-check-" + std::to_string(::getpid()));
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(assets / "scenes" / "Menu.json") << R"({"objects": [
    {"name": "Empty", "components": [{"type": "DailyRewards"}, {"type": "DailyRewardsWindow"}]},
    {"name": "Crowded", "components": [
      {"type": "DailyRewards", "fields": {"rewards": [{"unit": "coins", "reward": 100}]}},
      {"type": "DailyRewardsWindow", "fields": {"canvas": "Crowded", "DRS": "Crowded/Handler",
        "tiles": ["Crowded/Day1", "Crowded/Day2"]}}],
      "children": [
        {"name": "Handler", "components": [{"type": "DailyRewardScript"}]},
        {"name": "Day1", "components": [{"type": "DailyRewardTile"}]},
        {"name": "Day2", "components": [{"type": "DailyRewardTile"}]}]}]})";
  std::ostringstream out;
  // "Empty" accounts for three problems (rewards, canvas, DRS) and "Crowded" for one, its two
  // tiles against one reward: 3 + 1 = 4.
  EXPECT_EQ(checkAssets({assets, {}}, out), 4) << out.str();
  for (const char* problem : {"field rewards: the list is empty", "field canvas: not set",
                              "field DRS: not set", "field tiles: 2 tiles for 1 rewards"})
    EXPECT_NE(out.str().find(problem), std::string::npos) << problem << "\n" << out.str();
  std::filesystem::remove_all(assets);
}

TEST(DailyRewardPanelFiles, TheTestMenusCopiesMatchTheGamesOwn) {
  const std::filesystem::path root(SP_SOURCE_DIR);
  const auto read = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Two files that cannot be opened would both read as empty and compare equal, so opening is
    // checked on its own.
    EXPECT_TRUE(in) << file;
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const char* file :
       {"scenes/main_menu/daily_reward_panel.json", "templates/daily_reward_tile.json"})
    EXPECT_EQ(read(root / "tests" / "assets" / file), read(root / "assets" / file)) << file;
}

}  // namespace
}  // namespace sp::test
