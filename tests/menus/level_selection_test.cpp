/*
 * Builds the mission screen with twelve locks and checks which missions open and how a choice
 * leads into the game. An accepted choice sets GameConstants::activeLevel, shows the loading
 * overlay and the banner ad, asks for an interstitial at 1.5 seconds, then at 3 seconds hides the
 * banner and loads "GamePlay" behind the slider. Loops over several cases start each one with
 * newProcessKeepingSaves(), so that scene and statics begin afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "menus/level_selection.h"
#include "menus/menu_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "state/game_constants.h"

namespace sp {
namespace {

class LevelSelectionTest : public test::MenuTest {
 protected:
  // Zero writes no key, which lets the screen meet a store without an unlocked count. The closing
  // frame runs the screen's start, so the count has to be set before it.
  void open(int unlocked = 0) {
    if (unlocked) engine().store().setInt("unlockedLevels", unlocked);
    screen = &add<LevelSelection>(make("Screen"));
    screen->btnSound = Handle<AudioSource>(&sound("Click"));
    GameObject& overlay = make("Loading", nullptr, false);
    screen->loading = Handle<GameObject>(&overlay);
    screen->loadslider = Handle<Slider>(&add<Slider>(make("LoadSlider", &overlay)));
    for (int i = 1; i <= 12; ++i) screen->locks.emplace_back(&make("Lock" + std::to_string(i)));
    screen->lockedMessage = Handle<Text>(&text("LockedMessage"));
    screen->lockedMessage.get()->gameObject().setActive(false);
    engine().runFrame();
  }
  // How many locks, from the first, are hidden; -1 when a later lock is hidden too.
  int hiddenLocks() {
    int hidden = 0;
    while (hidden < 12 && !screen->locks[static_cast<std::size_t>(hidden)].get()->activeSelf())
      ++hidden;
    // Counting the hidden run alone would miss a gap. With locks 1, 2 and 4 hidden the first loop
    // stops at 2, and this one finds lock 4 and returns -1.
    for (std::size_t i = static_cast<std::size_t>(hidden); i < 12; ++i)
      if (!screen->locks[i].get()->activeSelf()) return -1;
    return hidden;
  }
  bool loadingShown() { return screen->loading.get()->activeSelf(); }

  LevelSelection* screen = nullptr;
};

TEST_F(LevelSelectionTest, LocksOfUnlockedMissionsAreHidden) {
  // Mission 1 is open even with nothing stored, so 0 and 1 both hide one lock. A count of 13 is
  // beyond the grid and hides just the twelve there are.
  for (const auto& [unlocked, hidden] :
       {std::pair{0, 1}, std::pair{1, 1}, std::pair{4, 4}, std::pair{13, 12}}) {
    SCOPED_TRACE(unlocked);
    newProcessKeepingSaves();
    // Stopped time and paused audio imitate arriving from a paused game; opening the screen must
    // undo both.
    engine().setTimeScale(0);
    engine().setAudioPaused(true);
    open(unlocked);
    EXPECT_EQ(hiddenLocks(), hidden);
    EXPECT_EQ(engine().timeScale(), 1.0f);
    EXPECT_FALSE(engine().audioPaused());
    EXPECT_EQ(GameConstants::activeScene, 2);
  }
}

TEST_F(LevelSelectionTest, OnlyUnlockedMissionsStart) {
  struct Case {
    int unlocked, mission;
    bool starts;
  };
  // The pairs sit on the borders: the last unlocked mission and the one after it, then 0, -1 and
  // 13, which are refused even with 13 unlocked because the grid has twelve missions.
  for (const Case c :
       {Case{0, 1, true}, Case{0, 2, false}, Case{4, 4, true}, Case{4, 5, false}, Case{4, 2, true},
        Case{13, 12, true}, Case{13, 0, false}, Case{13, 13, false}, Case{13, -1, false}}) {
    SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked << ", mission " << c.mission);
    newProcessKeepingSaves();
    open(c.unlocked);
    screen->selectLevel(c.mission);
    EXPECT_EQ(screen->btnSound.get()->playCount(), 1);
    EXPECT_EQ(GameConstants::activeLevel, c.starts ? c.mission : 1);
    EXPECT_EQ(loadingShown(), c.starts);
    EXPECT_EQ(ads.mrecShown.size(), c.starts ? 1u : 0u);
    // The fake ads belong to the fixture and outlive the engine, so without this the next case
    // would count this one's banner.
    ads.mrecShown.clear();
  }
}

TEST_F(LevelSelectionTest, LockedMissionSaysWhatToCompleteFirst) {
  open(2);
  screen->selectLevel(5);
  Text& message = *screen->lockedMessage.get();
  EXPECT_TRUE(message.gameObject().activeSelf());
  // The message names the mission before the chosen one, 5 - 1 = 4, and not the next one the
  // player could open.
  EXPECT_EQ(message.text, "Complete mission 4 first");
  runSeconds(2.1);
  EXPECT_FALSE(message.gameObject().activeSelf());
}

TEST_F(LevelSelectionTest, ChosenMissionLoadsInTheBackgroundBehindTheSlider) {
  open(3);
  screen->selectLevel(3);
  EXPECT_EQ(GameConstants::activeLevel, 3);
  // The waits stop just short of each step and then cross it: 1.45 and 1.55 seconds around the
  // interstitial, 2.95 before the load at 3.
  runSeconds(1.45);
  EXPECT_TRUE(ads.interstitials.empty());
  runSeconds(0.1);
  ASSERT_EQ(ads.interstitials.size(), 1u);
  EXPECT_NEAR(ads.interstitials[0], 1.5, 0.02);
  runSeconds(1.4);
  EXPECT_TRUE(ads.mrecHidden.empty());
  EXPECT_NE(scene(), "GamePlay");

  float highest = 0;
  for (int frame = 0; frame < 30 && scene() != "GamePlay"; ++frame) {
    engine().runFrame();
    // The slider belongs to the old scene, so it is read only while that scene is still active.
    if (scene() != "GamePlay") highest = std::max(highest, screen->loadslider.get()->value());
  }
  EXPECT_EQ(scene(), "GamePlay");
  EXPECT_FLOAT_EQ(highest, 1.0f);
  ASSERT_EQ(ads.mrecHidden.size(), 1u);
  EXPECT_NEAR(ads.mrecHidden[0], 3.0, 0.02);
  EXPECT_EQ(ads.interstitials.size(), 1u);
}

TEST_F(LevelSelectionTest, ASecondChoiceWhileLoadingIsIgnored) {
  open(13);
  screen->selectLevel(2);
  runSeconds(0.5);
  screen->selectLevel(7);
  EXPECT_EQ(GameConstants::activeLevel, 2);
  runSeconds(4);
  EXPECT_EQ(scene(), "GamePlay");
  EXPECT_EQ(ads.interstitials.size(), 1u);
}

TEST_F(LevelSelectionTest, AFailedLoadGivesTheGridBack) {
  std::filesystem::remove(assetsDir_ / "scenes" / "GamePlay.json");
  open(1);
  screen->selectLevel(1);
  runSeconds(4);
  EXPECT_TRUE(logContains("\"GamePlay\" could not be loaded"));
  EXPECT_FALSE(loadingShown());
  // A second choice is ignored while a load is under way, so its being taken here shows that the
  // failure ended the first.
  screen->selectLevel(1);
  EXPECT_TRUE(loadingShown());
}

TEST_F(LevelSelectionTest, DirectPlayLoadsAtOnceWithTheCurrentMission) {
  // Direct play takes the current mission as it stands, here 9 with one unlocked, and skips the
  // timed ads.
  GameConstants::activeLevel = 9;
  open(1);
  screen->toGamePlay();
  EXPECT_TRUE(loadingShown());
  engine().runFrame();
  EXPECT_EQ(scene(), "GamePlay");
  EXPECT_EQ(GameConstants::activeLevel, 9);
  EXPECT_TRUE(ads.interstitials.empty());
  EXPECT_TRUE(ads.mrecShown.empty());
}

TEST_F(LevelSelectionTest, BackButtonsLeaveAtOnce) {
  for (const std::string target : {"MainMenu", "VehicleSelection"}) {
    newProcessKeepingSaves();
    open();
    if (target == "MainMenu")
      screen->toMainMenu();
    else
      screen->toVehicleSelection();
    engine().runFrame();
    EXPECT_EQ(scene(), target);
  }
}

}  // namespace
}  // namespace sp
