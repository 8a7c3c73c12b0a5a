/*
 * Runs the daily reward calendar. Each frame refresh() works out the current time, reads the last
 * claim from the key-value store and derives what is due; claimPrize() fires the claim event and
 * then writes the claim back. Progress lives in the store, and due_ is just the latest result
 * computed from it. onCreated() takes the single live slot, and onStart() settles initError_,
 * which blocks claims when it is not empty.
 */
#include "platform/packages/daily_rewards.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/packages/reward_time_text.h"

namespace sp {
namespace {

// "DebugTime" beyond a century is surely a mistake; held there, the clock cannot overflow.
constexpr int kLargestDebugHours = 100 * 366 * 24;

Handle<DailyRewards>& liveCalendar() {
  static Handle<DailyRewards> live;
  return live;
}

}  // namespace

// A list in the fixed order unit, amount, picture, such as ["coins", 100, "coin_pile"].
Value FieldTraits<Reward>::toValue(const Reward& r) {
  return Value(std::vector<Value>{Value(r.unit), Value(r.reward), Value(r.picture)});
}

std::string FieldTraits<Reward>::fromValue(const Value&, Reward&) {
  return "rewards are set in scene files";
}

std::string FieldTraits<Reward>::fromJson(const nlohmann::json& j, Reward& out,
                                          const RefResolver& refs) {
  if (!j.is_object())
    return fmt::format("expected a reward {{\"unit\", \"reward\"}}, found {}", j.dump());
  for (const auto& [key, value] : j.items())
    if (key != "unit" && key != "reward" && key != "picture")
      return fmt::format("a reward has no \"{}\" (unit, reward, picture)", key);
  // Filled in locally and moved to `out` at the very end, so an entry that fails part way leaves
  // `out` unchanged.
  Reward reward;
  if (!j.contains("unit") || !j.contains("reward")) return "a reward needs \"unit\" and \"reward\"";
  if (auto error = FieldTraits<std::string>::fromJson(j["unit"], reward.unit, refs); !error.empty())
    return "unit: " + error;
  if (auto error = FieldTraits<int>::fromJson(j["reward"], reward.reward, refs); !error.empty())
    return "reward: " + error;
  if (reward.reward < 0) return fmt::format("reward: {} is negative", reward.reward);
  if (j.contains("picture"))
    if (auto error = FieldTraits<std::string>::fromJson(j["picture"], reward.picture, refs);
        !error.empty())
      return "picture: " + error;
  out = std::move(reward);
  return {};
}

// A calendar marked destroyed counts as absent even while its handle still resolves, so a new one
// created in that interval can take the slot.
DailyRewards* DailyRewards::instance() {
  DailyRewards* live = liveCalendar().get();
  return live && !live->destroyed() ? live : nullptr;
}

const Reward* DailyRewards::getReward(int day) const {
  if (day < 1 || static_cast<std::size_t>(day) > rewards.size()) {
    logError("Daily rewards: there is no reward for day {} (the list has {})", day, rewards.size());
    return nullptr;
  }
  // Day 3 is rewards[2]. The pointer refers into the list and is valid only until the list
  // changes.
  return &rewards[static_cast<std::size_t>(day - 1)];
}

// Asks much the same as claimPrize() but from the last refreshed state and without logging, so it
// can be polled every frame.
bool DailyRewards::canClaim() const {
  return initialized_ && initError_.empty() && due_.ready && onClaimPrize.size() > 0;
}

void DailyRewards::onCreated() {
  if (DailyRewards* other = instance(); other && other != this) {
    logError("Daily rewards on \"{}\": another calendar lives on \"{}\"; this one stays unused",
             gameObject().name(), other->gameObject().name());
    return;
  }
  liveCalendar() = Handle<DailyRewards>(this);
}

void DailyRewards::onDestroyed() {
  // Checked so that an unused second calendar, when destroyed, does not clear the slot of the live
  // one.
  if (liveCalendar().get() == this) liveCalendar() = {};
}

void DailyRewards::onStart() {
  if (instance() != this)
    initError_ = "another calendar is in use";
  else if (rewards.empty())
    initError_ = "the reward list is empty";
  if (!initError_.empty()) logError("Daily rewards on \"{}\": {}", gameObject().name(), initError_);
  refresh();
  // Set after refresh() and before the event: handlers find now() and due() filled in, and the
  // window's timeCheck(), run from this event, gives up while initialized() is false.
  initialized_ = true;
  onInitialize.fire(initError_);
}

void DailyRewards::onUpdate() {
  refresh();
}

std::optional<WallClock::TimePoint> DailyRewards::lastClaim() {
  KeyValueStore& store = engine().store();
  if (!store.hasKey(kLastRewardTime)) return std::nullopt;
  std::string text = store.getString(kLastRewardTime);
  // Read every frame: the text is parsed again only when it has changed.
  if (text != storedClaimText_) {
    // A text that fails to parse leaves this empty, which leads to the repair below.
    storedClaimTime_ = parseRewardTime(text);
    storedClaimText_ = std::move(text);
  }
  if (storedClaimTime_) return storedClaimTime_;
  // Counted as a claim made now: nothing is paid twice, and the next reward comes a day later.
  logError("Daily rewards: the stored claim time \"{}\" cannot be read; counting from now",
           storedClaimText_);
  // Replacing the unreadable text gives the next frame a time it can parse, so the error is not
  // logged again every frame.
  store.setString(kLastRewardTime, formatRewardTime(now_));
  store.save();
  return now_;
}

void DailyRewards::refresh() {
  const int storedHours = engine().store().getInt(kDebugTime, 0);
  const int debugHours = std::clamp(storedHours, -kLargestDebugHours, kLargestDebugHours);
  // refresh() runs every frame, so the flag limits this message to one per calendar.
  if (debugHours != storedHours && !reportedDebugTime_) {
    logError("Daily rewards: \"DebugTime\" {} is held at {} hours", storedHours, debugHours);
    reportedDebugTime_ = true;
  }
  // Must precede the lastClaim() call below, which writes now_ into the store when the saved time
  // is unreadable.
  now_ = std::clamp(engine().wallClock().now() + std::chrono::hours{debugHours},
                    WallClock::kEarliest, WallClock::kLatest);
  // An empty list still passes a cycle length of 1, never 0.
  const int days = static_cast<int>(std::max<std::size_t>(rewards.size(), 1));
  due_ = RewardCalendar::due(lastClaim(), engine().store().getInt(kLastReward, 0), days, now_);
}

int DailyRewards::claimPrize() {
  // A handler that calls claimPrize() again while the event is firing gets 0 at once, so one
  // reward cannot be paid twice.
  if (claiming_) return 0;
  if (!initialized_ || !initError_.empty()) {
    logError("Daily rewards: a claim was refused: the calendar is not ready");
    return 0;
  }
  // Decides on the store and clock as they are now, not as they were at the last update.
  refresh();
  if (!due_.ready) {
    logError("Daily rewards: a claim was refused: the next reward is not due for {}",
             formatTimeLeft(due_.timeLeft));
    return 0;
  }
  if (onClaimPrize.size() == 0) {
    logError("Daily rewards: a claim was refused: nothing is crediting rewards yet");
    return 0;
  }
  // Copied because the refresh() at the end replaces due_, while the return value must be the day
  // just claimed.
  const int day = due_.day;
  claiming_ = true;
  onClaimPrize.fire(day);
  claiming_ = false;
  KeyValueStore& store = engine().store();
  store.setString(kLastRewardTime, formatRewardTime(now_));
  store.setInt(kLastReward, day);
  store.save();
  logInfo("Daily rewards: day {} claimed", day);
  // Moves due() on to the next reward before returning, since the window redraws its tiles from it
  // straight after the claim.
  refresh();
  return day;
}

void DailyRewards::describe(TypeBuilder<DailyRewards>& t) {
  // The calendar moves its clock before the window checks it in the same frame.
  t.order(-100);
  t.field("rewards", &DailyRewards::rewards);
  t.field("keepOpen", &DailyRewards::keepOpen);
  // Reports at validation what onStart() would otherwise turn into an initialization error.
  t.validate([](const DailyRewards& self, std::vector<std::string>& problems) {
    if (self.rewards.empty()) problems.emplace_back("field rewards: the list is empty");
  });
}

namespace {
const AutoRegister<DailyRewards> dailyRewardsType("DailyRewards");
}  // namespace

}  // namespace sp
