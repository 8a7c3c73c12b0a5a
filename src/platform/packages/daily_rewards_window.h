#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/packages/daily_rewards.h"

namespace sp {

template <class T>
class TypeBuilder;
class Button;
class GameObject;
class Text;

// One day of the rewards window: its day, its reward and whether it has been claimed this cycle.
class DailyRewardTile : public Component {
 public:
  Handle<Text> dayText;
  Handle<Text> rewardText;
  std::string picture;             // set from the reward entry
  Handle<GameObject> claimedMark;  // shown for days already claimed in this cycle
  Handle<GameObject> dueMark;      // shown on the reward that can be claimed now

  void show(int day, const Reward& reward, bool claimed, bool claimableNow);
  static void describe(TypeBuilder<DailyRewardTile>& t);
};

// The rewards window over the calendar on the same object: the tiles, the claim button, the
// countdown and the message after a claim. The window opens only while a reward can be claimed:
// with nothing due it is hidden on its first check, and the countdown runs on behind it.
class DailyRewardsWindow : public Component {
 public:
  static constexpr const char* kDayText = "Day {0}";
  static constexpr const char* kClaimText = "You can claim your reward!";
  static constexpr const char* kWaitText = "Come back in {0} for your next reward";
  static constexpr const char* kPrizeText = "You got {0} {1}!";
  static constexpr const char* kPrizeUnitOnlyText = "You got {0}!";
  static constexpr float kHandlerDelay = 1.0f;

  Handle<GameObject> canvas;  // the window's root
  std::vector<Handle<DailyRewardTile>> tiles;
  Handle<Button> claimButton;
  Handle<Text> statusText;  // "You can claim your reward!" or the countdown
  Handle<GameObject> messagePanel;
  Handle<Text> messageText;
  // Switched on by DRSON a moment after the window is created.
  Handle<DailyRewardHandler> DRS;
  // The window has already been hidden once because no reward was due yet.
  bool oneTimeCheck = false;
  bool readyToClaim = false;
  int scrolledToDay = 0;  // the tile the list is scrolled to

  // Claim button: claims the due reward and shows what it gave.
  void claim();
  // Close buttons: hides the window.
  void close();
  void DRSON();

  void onCreated() override;
  void onUpdate() override;
  void onDestroyed() override;
  static void describe(TypeBuilder<DailyRewardsWindow>& t);

 private:
  void initialized(const std::string& error);
  void timeCheck();
  void updateTiles();
  void updateClaimButton();
  void setCanvasVisible(bool visible);

  Handle<DailyRewards> rewards_;
  int initTicket_ = 0;
  bool claimedHere_ = false;  // a claim was made in this window: it stays up to show the prize
  bool reportedTiles_ = false;
};

// "{0}" and "{1}" in pattern replaced by first and second.
std::string fillIn(std::string pattern, const std::string& first, const std::string& second = {});

}  // namespace sp
