#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_traits.h"
#include "platform/engine/handle.h"
#include "platform/packages/reward_calendar.h"

namespace sp {

template <class T>
class TypeBuilder;

// One entry of the reward list: day d of the cycle is entry d - 1.
struct Reward {
  std::string unit;     // "coins"
  int reward = 0;       // the amount, never negative
  std::string picture;  // the picture its tile shows
};

template <>
struct FieldTraits<Reward> {
  static constexpr const char* kind = "reward";
  static Value toValue(const Reward& r);
  static std::string fromValue(const Value& v, Reward& out);
  // {"unit": "coins", "reward": 100, "picture": "coin_pile"}
  static std::string fromJson(const nlohmann::json& j, Reward& out, const RefResolver& refs);
};

// Handlers added and removed by ticket. A handler removed while the event fires is not called.
template <class... Args>
class RewardEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int add(Handler handler) {
    handlers_.emplace_back(++lastTicket_, std::move(handler));
    return lastTicket_;
  }
  void remove(int ticket) {
    std::erase_if(handlers_, [ticket](const auto& h) { return h.first == ticket; });
  }
  std::size_t size() const { return handlers_.size(); }
  void fire(Args... args) const {
    const auto handlers = handlers_;
    for (const auto& [ticket, handler] : handlers)
      if (contains(ticket)) handler(args...);
  }

 private:
  bool contains(int ticket) const {
    for (const auto& h : handlers_)
      if (h.first == ticket) return true;
    return false;
  }

  std::vector<std::pair<int, Handler>> handlers_;
  int lastTicket_ = 0;
};

// A game component that turns claimed rewards into the game's own goods. The rewards window
// switches it on shortly after it opens.
class DailyRewardHandler : public Component {};

// The calendar of daily rewards: the reward list, which day is due and when, and the claim. One
// lives at a time; the game reaches it through instance(). It keeps its entries in the key-value
// store: "LastRewardTime" (the last claim, as formatRewardTime writes it), "LastReward" (the day
// then claimed) and "DebugTime" (whole hours added to the clock, for testing; 0 when absent).
class DailyRewards : public Component {
 public:
  static constexpr const char* kLastRewardTime = "LastRewardTime";
  static constexpr const char* kLastReward = "LastReward";
  static constexpr const char* kDebugTime = "DebugTime";

  std::vector<Reward> rewards;
  bool keepOpen = false;  // the window opens even when nothing is due (it hides on the first check)

  // Fired once per claim with the 1-based day, before the claim is recorded.
  RewardEvent<int> onClaimPrize;
  // Fired once, on the first frame, with an error text (empty when the calendar can be used).
  RewardEvent<const std::string&> onInitialize;

  // The live calendar, or nullptr when there is none.
  static DailyRewards* instance();

  // Entry day - 1 of the list; nullptr, with an error line, for a day outside it.
  const Reward* getReward(int day) const;

  bool initialized() const { return initialized_; }
  const std::string& initError() const { return initError_; }
  // The calendar's clock: the engine's wall clock plus "DebugTime", as of this frame.
  WallClock::TimePoint now() const { return now_; }
  const RewardCalendar::Due& due() const { return due_; }
  bool canClaim() const;

  // Claims the due reward: fires onClaimPrize, then stores the claim and saves. Refused (with an
  // error line, returning 0) when nothing is due or nothing is listening for claims, so no claim
  // is recorded that nobody credits. Returns the day claimed.
  int claimPrize();

  void onCreated() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroyed() override;
  static void describe(TypeBuilder<DailyRewards>& t);

 private:
  void refresh();
  std::optional<WallClock::TimePoint> lastClaim();

  bool initialized_ = false;
  std::string initError_;
  WallClock::TimePoint now_{};
  RewardCalendar::Due due_;
  bool claiming_ = false;
  bool reportedDebugTime_ = false;
  // The stored claim time as last read, and what it parsed to.
  std::string storedClaimText_;
  std::optional<WallClock::TimePoint> storedClaimTime_;
};

}  // namespace sp
