#pragma once

#include "platform/engine/handle.h"
#include "platform/packages/daily_rewards.h"

namespace sp {

template <class T>
class TypeBuilder;
class Text;

// Turns a claimed daily reward into coins. Listens to the calendar's claims while enabled; the
// rewards window switches it on a moment after the main menu opens.
class DailyRewardScript : public DailyRewardHandler {
 public:
  Handle<Text> cash;  // shows the new balance after a claim

  void OnClaimPrizeDailyRewards(int day);

  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;
  static void describe(TypeBuilder<DailyRewardScript>& t);

 private:
  void stopListening();

  Handle<DailyRewards> listeningTo_;
  int ticket_ = 0;
};

}  // namespace sp
