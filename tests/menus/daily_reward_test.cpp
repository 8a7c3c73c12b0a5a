/*
 * Drives the daily rewards window with a wall clock and a store that the test controls. A test may
 * first write an earlier claim into the store, then it builds the panel, runs frames and clicks
 * the buttons, which reach the window by operation name. The calendar, the window and the handler
 * that listens for claims are separate components on one panel. A claim is taken only once the
 * handler is enabled, so a test that expects to be paid runs 1.1 seconds first. Results are read
 * from the store, the labels and the log.
 */
#include <gtest/gtest.h>

#include "menus/daily_reward_script.h"
#include "platform/engine/ui.h"
#include "platform/packages/daily_rewards_window.h"
#include "platform/packages/reward_time_text.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

using namespace std::chrono_literals;

// value() throws when the text cannot be parsed, so a mistyped time stops the test instead of
// yielding a wrong clock.
WallClock::TimePoint at(const char* text) {
  return parseRewardTime(text).value();
}

// The rewards window of the main menu, built in code: seven days of coins from 100 up.
class DailyRewardTest : public EngineTest {
 protected:
  static constexpr const char* kOpening = "2026-12-24T09:00:00+00:00";

  // The clock is set before any test body runs, so every stored claim time below can be read as a
  // distance from 09:00 UTC on 24 December.
  DailyRewardTest() { engine().wallClock().set(at(kOpening)); }

  // Puts an earlier claim straight into the store. Call it before openMenu, so that the calendar
  // starts with it.
  void claimedBefore(const char* time, int day) {
    engine().store().setString(DailyRewards::kLastRewardTime, time);
    engine().store().setInt(DailyRewards::kLastReward, day);
  }

  // Builds the panel; its created moments run at once, its first frame with the next frame.
  void openMenu() {
    GameObject& panel = engine().createObject("DailyRewardPanel");
    // The panel stays inactive while it is wired; otherwise its components would start with empty
    // handles and an empty reward list.
    panel.setActive(false);
    rewards = panel.addComponent<DailyRewards>();
    // Day n sits at index n - 1 and pays n * 100, so day 4 is rewards[3] with 400 coins.
    for (int day = 1; day <= 7; ++day) rewards->rewards.push_back({"coins", day * 100, "coin"});
    rewards->keepOpen = true;
    window = panel.addComponent<DailyRewardsWindow>();
    script = panel.addComponent<DailyRewardScript>();
    // The handler starts disabled and is switched on while the menu runs: it is still off after
    // 0.5 seconds and on after 1.1.
    script->setEnabled(false);

    canvas = &engine().createObject("RewardsCanvas", &panel);
    for (int day = 1; day <= 7; ++day) {
      GameObject& tileObject = engine().createObject("Day" + std::to_string(day), canvas);
      auto* tile = tileObject.addComponent<DailyRewardTile>();
      tile->dayText = Handle<Text>(label(tileObject, "DayText"));
      tile->claimedMark = Handle<GameObject>(&engine().createObject("Claimed", &tileObject));
      // Tiles must be pushed in day order, because the tests look up day n as tiles[n - 1].
      window->tiles.push_back(Handle<DailyRewardTile>(tile));
    }
    // button() stores a handle to window, so the window component must exist before this call.
    claimButton = button(*canvas, "ClaimButton", "claim");
    closeButton = button(*canvas, "CloseRewardsButton", "close");
    window->canvas = Handle<GameObject>(canvas);
    window->claimButton = Handle<Button>(claimButton);
    status = label(*canvas, "StatusText");
    window->statusText = Handle<Text>(status);
    message = &engine().createObject("RewardMessage", canvas);
    window->messagePanel = Handle<GameObject>(message);
    window->messageText = Handle<Text>(label(*message, "MessageText"));
    window->DRS = Handle<DailyRewardHandler>(script);
    // The balance label hangs on an object of its own outside the panel, so hiding the window does
    // not hide it.
    cash = label(engine().createObject("Cash"), "CashText");
    script->cash = Handle<Text>(cash);
    // Activation comes last, once every handle above is set.
    panel.setActive(true);
  }

  Text* label(GameObject& parent, const std::string& name) {
    return engine().createObject(name, &parent).addComponent<Text>();
  }

  // The click is bound by name: the button calls the operation `op` on the window component.
  Button* button(GameObject& parent, const std::string& name, const std::string& op) {
    auto* b = engine().createObject(name, &parent).addComponent<Button>();
    b->onClick.push_back({Handle<Component>(window), op, {}});
    return b;
  }

  // Wall time moves along with game time: after advance(60) the countdown drops from 05:00:00 to
  // 04:59:00.
  void advance(double seconds) { engine().runSeconds(seconds); }
  int coins() { return engine().store().getInt("currency", 0); }
  std::string messageText() { return window->messageText->text; }

  // These are null until openMenu fills them; the engine's objects own the components.
  DailyRewards* rewards = nullptr;
  DailyRewardsWindow* window = nullptr;
  DailyRewardScript* script = nullptr;
  GameObject* canvas = nullptr;
  GameObject* message = nullptr;
  Button* claimButton = nullptr;
  Button* closeButton = nullptr;
  Text* status = nullptr;
  Text* cash = nullptr;
};

TEST_F(DailyRewardTest, ClaimCreditsTheRewardShowsTheBalanceAndSavesAtOnce) {
  engine().store().setInt("currency", 250);
  // Starts from a saved store, so changes still pending at the end could only come from the menu.
  engine().store().save();
  openMenu();
  advance(1.1);
  // click() returns an empty string when the click is taken, otherwise the reason it was refused.
  ASSERT_EQ(claimButton->click(), "");
  EXPECT_EQ(coins(), 350);
  EXPECT_EQ(cash->text, "350");
  EXPECT_FALSE(engine().store().hasPendingChanges());
  EXPECT_EQ(engine().store().getInt(DailyRewards::kLastReward), 1);
  // No frame runs between the click and this check, so the clock still reads the moment of the
  // claim.
  EXPECT_EQ(engine().store().getString(DailyRewards::kLastRewardTime),
            formatRewardTime(engine().wallClock().now()));
  EXPECT_TRUE(logContains("Daily reward: coins 100"));
}

// The last claim was day 3, 25 hours before the opening time, so day 4 is due and pays 400.
TEST_F(DailyRewardTest, WithARewardDueTheWindowShowsPaysAndStaysUpForTheMessage) {
  claimedBefore("2026-12-23T08:00:00.0000000+00:00", 3);
  openMenu();
  advance(0.5);
  EXPECT_TRUE(canvas->activeInHierarchy());
  EXPECT_TRUE(window->readyToClaim);
  EXPECT_EQ(status->text, "You can claim your reward!");
  EXPECT_EQ(window->tiles[2]->dayText->text, "Day 3");
  // Marks cover the days up to the last claim: day 3 at index 2 is marked, day 4 at index 3 is
  // not.
  EXPECT_TRUE(window->tiles[2]->claimedMark->activeInHierarchy());
  EXPECT_FALSE(window->tiles[3]->claimedMark->activeInHierarchy());
  EXPECT_EQ(window->scrolledToDay, 4);

  advance(0.6);
  ASSERT_EQ(claimButton->click(), "");
  EXPECT_EQ(coins(), 400);
  advance(1.5);
  EXPECT_TRUE(canvas->activeInHierarchy());
  EXPECT_TRUE(message->activeInHierarchy());
  EXPECT_EQ(messageText(), "You got 400 coins!");
  EXPECT_FALSE(claimButton->interactable);
  // About 1.5 seconds have passed since the claim, leaving 23:59:58.5, which is shown as 23:59:59.
  EXPECT_EQ(status->text, "Come back in 23:59:59 for your next reward");

  ASSERT_EQ(closeButton->click(), "");
  EXPECT_FALSE(canvas->activeInHierarchy());
}

TEST_F(DailyRewardTest, PassingThe48HourMarkWithTheWindowOpenMovesTheTilesToDayOne) {
  claimedBefore("2026-12-23T08:00:00.0000000+00:00", 3);  // day 4 due, 25 hours after
  openMenu();
  advance(1.1);
  ASSERT_EQ(window->scrolledToDay, 4);
  ASSERT_TRUE(window->tiles[2]->claimedMark->activeInHierarchy());

  engine().wallClock().advance(24h);  // 49 hours after the claim: the cycle starts again
  engine().runFrame();
  EXPECT_EQ(window->scrolledToDay, 1);
  for (int day = 1; day <= 3; ++day)
    EXPECT_FALSE(window->tiles[static_cast<std::size_t>(day - 1)]->claimedMark->activeInHierarchy())
        << day;
  EXPECT_EQ(status->text, "You can claim your reward!");
  ASSERT_EQ(claimButton->click(), "");
  // The restarted cycle pays day 1, 100 coins, rather than the 400 of the day 4 that was due
  // before.
  EXPECT_EQ(coins(), 100);
  EXPECT_EQ(messageText(), "You got 100 coins!");
}

TEST_F(DailyRewardTest, NothingDueHidesTheWindowOnTheFirstCheckAndTheCountdownRunsOn) {
  claimedBefore("2026-12-23T14:00:00.0000000+00:00", 1);  // due in 5 hours
  openMenu();
  engine().runFrame();
  EXPECT_FALSE(canvas->activeInHierarchy());  // even though the window is kept open
  EXPECT_TRUE(window->oneTimeCheck);
  EXPECT_EQ(status->text, "Come back in 05:00:00 for your next reward");
  advance(60);
  EXPECT_FALSE(canvas->activeInHierarchy());
  EXPECT_EQ(status->text, "Come back in 04:59:00 for your next reward");

  // With the minute already run, this passes the 24 hours since the claim, so the reward falls due
  // while the window is hidden.
  engine().wallClock().advance(5h);
  engine().runFrame();
  EXPECT_TRUE(window->readyToClaim);
  EXPECT_EQ(status->text, "You can claim your reward!");
  // A reward falling due does not bring the window back, so the button is still hidden and refuses
  // the click.
  ASSERT_EQ(claimButton->click(), "button \"ClaimButton\" is hidden");
}

// With no stored claim, day 1 is due at once, but the handler is not yet enabled at 0.5 seconds.
// The attempt must leave no trace in the store, so that the same reward can still be claimed
// later.
TEST_F(DailyRewardTest, AClaimBeforeTheHandlerListensIsNeitherTakenNorLost) {
  openMenu();
  advance(0.5);
  EXPECT_TRUE(window->readyToClaim);
  EXPECT_FALSE(claimButton->interactable);
  EXPECT_EQ(claimButton->click(), "button \"ClaimButton\" is not interactable");
  window->claim();  // even reached by name, the calendar refuses to record it
  EXPECT_FALSE(engine().store().hasKey(DailyRewards::kLastRewardTime));
  EXPECT_EQ(coins(), 0);

  advance(0.6);
  EXPECT_TRUE(script->enabled());
  ASSERT_EQ(claimButton->click(), "");
  EXPECT_EQ(coins(), 100);
  EXPECT_EQ(engine().store().getInt(DailyRewards::kLastReward), 1);
}

TEST_F(DailyRewardTest, HidingAndShowingThePanelKeepsOneSubscription) {
  openMenu();
  advance(1.1);
  GameObject& panel = window->gameObject();
  for (int i = 0; i < 3; ++i) {
    panel.setActive(false);
    panel.setActive(true);
  }
  script->setEnabled(true);  // already enabled: no second subscription
  // A subscription left behind by each hide and show would add up here, and one click could then
  // pay several times.
  EXPECT_EQ(rewards->onClaimPrize.size(), 1u);
  ASSERT_EQ(claimButton->click(), "");
  EXPECT_EQ(coins(), 100);

  script->setEnabled(false);
  EXPECT_EQ(rewards->onClaimPrize.size(), 0u);
}

TEST_F(DailyRewardTest, ASetBackClockPaysNothingAndTheWaitCountsFromTheClaim) {
  claimedBefore("2026-12-24T10:00:00.0000000+00:00", 2);  // an hour after the clock
  openMenu();
  advance(1.1);
  EXPECT_FALSE(canvas->activeInHierarchy());
  EXPECT_FALSE(window->readyToClaim);
  // The wait ends 24 hours after the stored 10:00, which is 25 hours from 09:00; the 1.1 seconds
  // already run make it 24:59:59.
  EXPECT_EQ(status->text, "Come back in 24:59:59 for your next reward");

  engine().wallClock().advance(25h);
  engine().runFrame();
  EXPECT_TRUE(window->readyToClaim);
  EXPECT_EQ(rewards->due().day, 3);

  // The clock now stands just after 08:00 on the 25th, two hours short of 10:00, so a reward that
  // was already due is withdrawn.
  engine().wallClock().advance(-2h);  // back again before the claim is made
  engine().runFrame();
  EXPECT_FALSE(window->readyToClaim);
  EXPECT_FALSE(claimButton->interactable);
  EXPECT_EQ(status->text, "Come back in 01:59:59 for your next reward");
}

TEST_F(DailyRewardTest, AnUnreadableClaimTimeCountsAsAClaimMadeNow) {
  claimedBefore("24/12/2026 09:30", 2);
  openMenu();
  advance(1.1);
  EXPECT_TRUE(logContains("the stored claim time \"24/12/2026 09:30\" cannot be read"));
  // The unreadable text has been replaced by a time that parses. The exact frame of that write is
  // not fixed, so the checks below only bound it between the opening and now.
  const auto countedFrom =
      parseRewardTime(engine().store().getString(DailyRewards::kLastRewardTime));
  ASSERT_TRUE(countedFrom);
  EXPECT_LE(*countedFrom, engine().wallClock().now());
  EXPECT_GE(*countedFrom, at(kOpening));
  EXPECT_FALSE(engine().store().hasPendingChanges());
  EXPECT_FALSE(window->readyToClaim);
  EXPECT_EQ(coins(), 0);

  engine().wallClock().advance(24h);
  engine().runFrame();
  EXPECT_TRUE(window->readyToClaim);
  // Only the time is replaced; the stored day 2 still counts, so day 3 follows.
  EXPECT_EQ(rewards->due().day, 3);
}

TEST_F(DailyRewardTest, DebugTimeMovesTheCalendarsClockByWholeHours) {
  claimedBefore("2026-12-23T14:00:00.0000000+00:00", 1);  // due in 5 hours
  // Five hours on top of 09:00 make 14:00, exactly 24 hours after the stored claim, so day 2 is
  // due.
  engine().store().setInt(DailyRewards::kDebugTime, 5);
  openMenu();
  advance(1.1);
  EXPECT_TRUE(canvas->activeInHierarchy());
  ASSERT_EQ(claimButton->click(), "");
  EXPECT_EQ(coins(), 200);
  // The claim is stored in the shifted time, five hours ahead of the wall clock.
  EXPECT_EQ(engine().store().getString(DailyRewards::kLastRewardTime),
            formatRewardTime(engine().wallClock().now() + 5h));
}

TEST_F(DailyRewardTest, ARewardOfNoAmountNamesOnlyItsUnit) {
  claimedBefore("2026-12-23T08:00:00.0000000+00:00", 1);
  openMenu();
  // Index 1 is day 2, the day due after a claim of day 1. It is replaced before the first frame,
  // so the window has not yet shown it.
  rewards->rewards[1] = {"Golden Saddle", 0, "saddle"};
  advance(1.1);
  ASSERT_EQ(claimButton->click(), "");
  EXPECT_EQ(messageText(), "You got Golden Saddle!");
  EXPECT_EQ(coins(), 0);
}

}  // namespace
}  // namespace sp::test
