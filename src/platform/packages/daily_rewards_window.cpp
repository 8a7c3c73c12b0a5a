/*
 * Drives the daily rewards window from the DailyRewards component on the same object, which holds
 * the calendar and does the claiming. Once that component reports it is initialized, the tiles are
 * filled and timeCheck() decides between two states, held in readyToClaim: a reward can be
 * claimed, or a countdown runs. onUpdate() repeats that check every frame, but tiles are redrawn
 * only when the state or the due day changes. claim() leaves the claimable state, shows the prize
 * and runs the check again. Unset handles to labels, marks and tiles are skipped silently, while a
 * missing canvas, DRS or DailyRewards is logged.
 */
#include "platform/packages/daily_rewards_window.h"

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"

namespace sp {
namespace {

void setActive(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

void setText(const Handle<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}

// `from` must not be empty, since an empty search text matches everywhere and the loop would not
// end. Both calls pass a placeholder.
void replaceAll(std::string& text, std::string_view from, const std::string& to) {
  // The search goes on behind the inserted text, so a value that itself contains `from` is not
  // replaced again and cannot loop forever.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string fillIn(std::string pattern, const std::string& first, const std::string& second) {
  // Second first, so a "{1}" inside the first value is left as it is.
  replaceAll(pattern, "{1}", second);
  replaceAll(pattern, "{0}", first);
  return pattern;
}

void DailyRewardTile::show(int day, const Reward& reward, bool claimed, bool claimableNow) {
  setText(dayText, fillIn(DailyRewardsWindow::kDayText, std::to_string(day)));
  // An amount of 0 or less is not printed: the unit alone then names the reward.
  setText(rewardText, reward.reward > 0 ? std::to_string(reward.reward) : reward.unit);
  picture = reward.picture;
  setActive(claimedMark, claimed);
  setActive(dueMark, claimableNow);
}

void DailyRewardTile::describe(TypeBuilder<DailyRewardTile>& t) {
  t.field("dayText", &DailyRewardTile::dayText);
  t.field("rewardText", &DailyRewardTile::rewardText);
  t.field("picture", &DailyRewardTile::picture);
  t.field("claimedMark", &DailyRewardTile::claimedMark);
  t.field("dueMark", &DailyRewardTile::dueMark);
}

// Hides everything first, so nothing shows until initialized() has run without an error.
void DailyRewardsWindow::onCreated() {
  setCanvasVisible(false);
  setActive(messagePanel, false);
  updateClaimButton();
  if (auto* found = getComponent<DailyRewards>()) {
    rewards_ = Handle<DailyRewards>(found);
    // The callback holds a handle instead of `this`, so a call that comes after the window is gone
    // finds null and does nothing.
    const Handle<DailyRewardsWindow> self(this);
    initTicket_ = found->onInitialize.add([self](const std::string& error) {
      if (DailyRewardsWindow* window = self.get()) window->initialized(error);
    });
    // Initialization may have finished before the callback was added, so that case is handled by a
    // direct call.
    if (found->initialized()) initialized(found->initError());
  } else {
    logError("DailyRewardsWindow on \"{}\": the object carries no DailyRewards",
             gameObject().name());
  }
  // Started by name, which is why describe() declares DRSON both as an op and in schedules().
  invoke("DRSON", kHandlerDelay);
}

void DailyRewardsWindow::onDestroyed() {
  // rewards_ is empty when onCreated() found no DailyRewards, and then there is no callback to
  // remove.
  if (DailyRewards* rewards = rewards_.get()) rewards->onInitialize.remove(initTicket_);
}

void DailyRewardsWindow::DRSON() {
  if (Component* handler = DRS.get())
    handler->setEnabled(true);
  else
    logError("DailyRewardsWindow on \"{}\": DRS is not set in the scene", gameObject().name());
}

void DailyRewardsWindow::initialized(const std::string& error) {
  // After a failed initialization the canvas stays hidden as onCreated() left it, and timeCheck()
  // does nothing either.
  if (!error.empty()) return;
  DailyRewards* rewards = rewards_.get();
  if (!rewards) return;
  updateTiles();
  if (rewards->keepOpen || rewards->due().ready) setCanvasVisible(true);
  // The first check at once, so the window never shows a frame without its state.
  timeCheck();
  updateClaimButton();
}

void DailyRewardsWindow::onUpdate() {
  timeCheck();
  updateClaimButton();
}

// Moves readyToClaim between its two states. While it is set and the same day stays due, the
// method returns early, so an open window does not redraw its tiles every frame.
void DailyRewardsWindow::timeCheck() {
  DailyRewards* rewards = rewards_.get();
  if (!rewards || !rewards->initialized() || !rewards->initError().empty()) return;
  const RewardCalendar::Due& due = rewards->due();
  if (readyToClaim) {
    if (due.ready) {
      // The 48-hour mark can pass while the window is open: the claim then pays another day.
      if (due.day != scrolledToDay) {
        // readyToClaim stays true here, so only the day tells that the marks have to move to
        // another tile.
        updateTiles();
        scrolledToDay = due.day;
      }
      return;
    }
    // The clock went back behind the last claim: the reward is no longer due.
    readyToClaim = false;
    // Takes the due mark off the tile; the status text is replaced by the countdown below when
    // there is time left.
    updateTiles();
  }
  if (!due.ready && due.timeLeft > WallClock::Duration::zero()) {
    // Hides the window at most once, and not after a claim made here: claim() runs this check with
    // the next reward still to come, and hiding would take the prize message away.
    if (!oneTimeCheck && !claimedHere_) {
      setCanvasVisible(false);
      oneTimeCheck = true;
    }
    setText(statusText, fillIn(kWaitText, formatTimeLeft(due.timeLeft)));
    return;
  }
  // Set before updateTiles(), which reads it for the due mark and the claim text.
  readyToClaim = true;
  updateTiles();
  scrolledToDay = due.day;
}

void DailyRewardsWindow::updateTiles() {
  DailyRewards* rewards = rewards_.get();
  if (!rewards) return;
  const RewardCalendar::Due& due = rewards->due();
  // The mismatch is logged once per window, since this method runs again at every change of state.
  if (tiles.size() != rewards->rewards.size() && !reportedTiles_) {
    logError("DailyRewardsWindow on \"{}\": {} tiles for {} rewards", gameObject().name(),
             tiles.size(), rewards->rewards.size());
    reportedTiles_ = true;
  }
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    DailyRewardTile* tile = tiles[i].get();
    if (!tile) continue;
    // Tiles beyond the reward list are switched off; rewards beyond the tiles have no tile to show
    // them.
    const bool hasReward = i < rewards->rewards.size();
    tile->gameObject().setActive(hasReward);
    if (!hasReward) continue;
    const int day = static_cast<int>(i) + 1;
    // Days count from 1. With due.day 3, tiles 1 and 2 show as claimed, tile 3 gets the due mark
    // only while readyToClaim is set, and later tiles have neither mark.
    tile->show(day, rewards->rewards[i], day < due.day, readyToClaim && day == due.day);
  }
  if (readyToClaim) setText(statusText, kClaimText);
}

void DailyRewardsWindow::updateClaimButton() {
  Button* button = claimButton.get();
  if (!button) return;
  // Pressable only while a claim would be credited: the handler must be listening already.
  const DailyRewards* rewards = rewards_.get();
  button->interactable = readyToClaim && rewards && rewards->canClaim();
}

void DailyRewardsWindow::claim() {
  DailyRewards* rewards = rewards_.get();
  if (!rewards || !readyToClaim) {
    logError("DailyRewardsWindow on \"{}\": nothing can be claimed now", gameObject().name());
    return;
  }
  // Day 0 means nothing was claimed: the state is left alone, so the button can be pressed again.
  const int day = rewards->claimPrize();
  if (day == 0) return;
  readyToClaim = false;
  // Both flags change before the calls below: the tiles and the button read readyToClaim, and the
  // closing timeCheck() would hide the window without claimedHere_.
  claimedHere_ = true;
  updateTiles();
  updateClaimButton();
  // Looked up by the day that was paid, because due() may already speak of the next one. Without
  // an entry no message appears.
  if (const Reward* prize = rewards->getReward(day)) {
    const std::string message = prize->reward > 0
                                    ? fillIn(kPrizeText, std::to_string(prize->reward), prize->unit)
                                    : fillIn(kPrizeUnitOnlyText, prize->unit);
    setText(messageText, message);
    setActive(messagePanel, true);
  }
  // Puts the countdown into the status text at once instead of on the next frame.
  timeCheck();
}

void DailyRewardsWindow::close() {
  // The message panel has an active state of its own, so it is switched off along with the canvas.
  setActive(messagePanel, false);
  setCanvasVisible(false);
}

void DailyRewardsWindow::setCanvasVisible(bool visible) {
  if (GameObject* root = canvas.get())
    root->setActive(visible);
  else
    logError("DailyRewardsWindow on \"{}\": canvas is not set in the scene", gameObject().name());
}

void DailyRewardsWindow::describe(TypeBuilder<DailyRewardsWindow>& t) {
  t.field("canvas", &DailyRewardsWindow::canvas);
  t.field("tiles", &DailyRewardsWindow::tiles);
  t.field("claimButton", &DailyRewardsWindow::claimButton);
  t.field("statusText", &DailyRewardsWindow::statusText);
  t.field("messagePanel", &DailyRewardsWindow::messagePanel);
  t.field("messageText", &DailyRewardsWindow::messageText);
  t.field("DRS", &DailyRewardsWindow::DRS);
  t.field("oneTimeCheck", &DailyRewardsWindow::oneTimeCheck);
  t.field("readyToClaim", &DailyRewardsWindow::readyToClaim);
  t.field("scrolledToDay", &DailyRewardsWindow::scrolledToDay);
  t.op("claim", &DailyRewardsWindow::claim);
  t.op("close", &DailyRewardsWindow::close);
  t.op("DRSON", &DailyRewardsWindow::DRSON);
  t.schedules({"DRSON"});
  t.validate([](const DailyRewardsWindow& self, std::vector<std::string>& problems) {
    requireSet(self.canvas, "canvas", problems);
    requireSet(self.DRS, "DRS", problems);
    // The tile count can only be judged against the reward list, so the check ends here without a
    // DailyRewards.
    const DailyRewards* rewards = self.getComponent<DailyRewards>();
    if (!rewards) {
      problems.emplace_back("the object carries no DailyRewards");
      return;
    }
    requireEntries(self.tiles, rewards->rewards.size(), "tiles", problems);
    // Surplus tiles are a problem of their own: updateTiles() would just hide them.
    if (self.tiles.size() > rewards->rewards.size())
      problems.push_back(fmt::format("field tiles: {} tiles for {} rewards", self.tiles.size(),
                                     rewards->rewards.size()));
  });
}

namespace {
const AutoRegister<DailyRewardTile> tileType("DailyRewardTile");
const AutoRegister<DailyRewardsWindow> windowType("DailyRewardsWindow");
}  // namespace

}  // namespace sp
