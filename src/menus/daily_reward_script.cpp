/*
 * Pays out claimed daily rewards as coins. Enabling subscribes to the calendar's claim event and
 * keeps the ticket; a claim looks up that day's reward, adds its amount to the stored coins and
 * writes the new balance to the label. Disabling or destroying ends the subscription through the
 * same helper.
 */
#include "menus/daily_reward_script.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"
#include "state/stored_settings.h"

namespace sp {

void DailyRewardScript::onEnabled() {
  // One subscription at a time, however often the panel is hidden and shown.
  if (listeningTo_) return;
  DailyRewards* rewards = DailyRewards::instance();
  if (!rewards) {
    logError("DailyRewardScript on \"{}\": there are no daily rewards to listen to",
             gameObject().name());
    return;
  }
  const Handle<DailyRewardScript> self(this);
  // The callback holds a handle, not a raw pointer, so a claim that arrives after this component
  // is gone does nothing.
  ticket_ = rewards->onClaimPrize.add([self](int day) {
    if (DailyRewardScript* script = self.get()) script->OnClaimPrizeDailyRewards(day);
  });
  listeningTo_ = Handle<DailyRewards>(rewards);
}

void DailyRewardScript::onDisabled() {
  stopListening();
}

void DailyRewardScript::onDestroyed() {
  stopListening();
}

void DailyRewardScript::stopListening() {
  // When destruction follows a disable, the handle is already empty and nothing is removed twice.
  if (DailyRewards* rewards = listeningTo_.get()) rewards->onClaimPrize.remove(ticket_);
  listeningTo_ = {};
  ticket_ = 0;
}

void DailyRewardScript::OnClaimPrizeDailyRewards(int day) {
  DailyRewards* rewards = listeningTo_.get();
  const Reward* reward = rewards ? rewards->getReward(day) : nullptr;
  if (!reward) return;
  logInfo("Daily reward: {} {}", reward->unit, reward->reward);
  const int balance = addCoins(engine().store(), reward->reward);
  if (Text* label = cash.get()) label->text = std::to_string(balance);
}

void DailyRewardScript::describe(TypeBuilder<DailyRewardScript>& t) {
  t.field("cash", &DailyRewardScript::cash);
}

namespace {
const AutoRegister<DailyRewardScript> dailyRewardScriptType("DailyRewardScript");
}  // namespace

}  // namespace sp
