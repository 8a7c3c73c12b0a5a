/*
 * Runs a simulated video ad network, where a request is judged when it is made and its outcome is
 * posted to SdkMainThread to take effect in a later frame. The calls build on each other:
 * Initialize must have completed before Load can succeed, and Load before Show. A show uses up the
 * load, and one show runs at a time. It ends in finishShow, reached either from the posted timer
 * or from closeShowingAd. Steps go into the record even when the listener is gone.
 */
#include "platform/sdk/secondary_ad_network.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/log.h"
#include "platform/sdk/ad_simulation.h"
#include "platform/sdk/sdk_main_thread.h"

namespace sp {

const char* toText(SecondaryShowCompletionState state) {
  return state == SecondaryShowCompletionState::Completed ? "COMPLETED" : "SKIPPED";
}

// The search runs on a lowercased copy, so "Main_REWARDED" gives Rewarded, while "Main_Video" and
// an empty name give Interstitial. Load and Show rely on that last case, as they ask for the
// format before rejecting an empty placement.
AdFormat SecondaryAdNetwork::formatOf(std::string_view placement) {
  std::string lower(placement);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("rewarded") != std::string::npos ? AdFormat::Rewarded : AdFormat::Interstitial;
}

void SecondaryAdNetwork::add(AdFormat format, AdStep step, const std::string& placement) {
  record_.add(format, step, placement, engine_.time().realTime);
}

void SecondaryAdNetwork::post(double seconds, std::function<void()> action) {
  engine_.system<SdkMainThread>().post(seconds, std::move(action));
}

void SecondaryAdNetwork::Initialize(
    const std::string& gameId, bool testMode,
    const std::weak_ptr<SecondaryInitializationListener>& listener) {
  // The call is counted and its arguments kept before any check, so failed and unanswered starts
  // show up too.
  ++initializeCalls_;
  gameId_ = gameId;
  testMode_ = testMode;
  const AdSimulation& sim = adSimulation(engine_);
  // With no action posted, initialized_ stays as it was and the listener gets no callback. After a
  // first start like this, loads fail with INITIALIZE_FAILED.
  if (sim.secondaryOff) return;  // never heard of again
  std::string error;
  if (gameId.empty())
    error = "INVALID_ARGUMENT";
  else if (!engine_.app().internetReachable() || sim.secondaryInitFails)
    error = "INTERNAL_ERROR";
  post(sim.latency, [this, error, listener] {
    // Set before the listener is looked up, so the start counts even if the listener is gone, and
    // a Load made inside OnInitializationComplete already passes the check. A failed repeat start
    // leaves an earlier success in place.
    if (error.empty()) initialized_ = true;
    auto target = listener.lock();
    if (!target) return;
    if (error.empty())
      target->OnInitializationComplete();
    else
      target->OnInitializationFailed(error, "The secondary ad network could not initialise.");
  });
}

void SecondaryAdNetwork::Load(const std::string& placement,
                              const std::weak_ptr<SecondaryLoadListener>& listener) {
  const AdFormat format = formatOf(placement);
  add(format, AdStep::LoadRequested, placement);
  // The outcome is fixed here, from the state at the time of the request. A Load made before the
  // start completes fails even if the start completes during the load delay.
  const AdSimulation& sim = adSimulation(engine_);
  std::string error;
  if (placement.empty())
    error = "INVALID_ARGUMENT";
  else if (!initialized_)
    error = "INITIALIZE_FAILED";
  else if (!engine_.app().internetReachable())
    error = "NETWORK_ERROR";
  else if (sim.secondary.noFill[static_cast<std::size_t>(format)])
    error = "NO_FILL";
  post(sim.loadSeconds(sim.secondary, format), [this, format, placement, error, listener] {
    if (error.empty()) {
      // Only now does the placement become showable; a Show made during the load delay gets
      // NOT_READY unless an earlier load is still unused. A failed load does not clear such an
      // earlier one.
      placements_[placement].loaded = true;
      add(format, AdStep::Loaded, placement);
    } else {
      add(format, AdStep::LoadFailed, placement);
    }
    auto target = listener.lock();
    if (!target) return;
    if (error.empty())
      target->OnSecondaryAdLoaded(placement);
    else
      target->OnSecondaryAdFailedToLoad(placement, error, "The placement could not be loaded.");
  });
}

void SecondaryAdNetwork::Show(const std::string& placement,
                              const std::weak_ptr<SecondaryShowListener>& listener) {
  const AdFormat format = formatOf(placement);
  const AdSimulation& sim = adSimulation(engine_);
  // The first matching check decides the error: a placement that is not loaded reports NOT_READY
  // even while another video is showing.
  std::string error;
  if (placement.empty())
    error = "INVALID_ARGUMENT";
  else if (!initialized_)
    error = "NOT_INITIALIZED";
  else if (!loaded(placement))
    error = "NOT_READY";
  else if (showing_)
    error = "ALREADY_SHOWING";
  else if (sim.secondary.showFails[static_cast<std::size_t>(format)])
    error = "VIDEO_PLAYER_ERROR";
  if (!error.empty()) {
    add(format, AdStep::ShowFailed, placement);
    // Any failed show also uses up the load, including ALREADY_SHOWING, so the placement has to be
    // loaded again.
    placements_[placement].loaded = false;
    post(0, [placement, error, listener] {
      if (auto target = listener.lock())
        target->OnSecondaryShowFailure(placement, error, "The placement could not be shown.");
    });
    return;
  }
  placements_[placement].loaded = false;
  showing_ = true;
  add(format, AdStep::Shown, placement);
  post(0, [placement, listener] {
    if (auto target = listener.lock()) target->OnSecondaryShowStart(placement);
  });
  const bool skip = sim.skipped(sim.secondary);
  // The serial ties the timer to its own show. If show 1 is closed early and show 2 starts, the
  // timer of show 1 finds 1 against 2 and leaves the new show alone.
  const int show = ++showSerial_;
  showingPlacement_ = placement;
  showingListener_ = listener;
  // A skipped show lasts half the time: with showSeconds at 10, it ends after 5.
  post(sim.showSeconds * (skip ? 0.5 : 1.0), [this, show, skip] {
    // A show the player closed early is over already.
    if (show == showSerial_ && showing_) finishShow(skip);
  });
}

void SecondaryAdNetwork::finishShow(bool skipped) {
  // Cleared before the listener is called, so the listener can start the next show from its
  // callback. The placement is copied for the same reason, as that Show overwrites
  // showingPlacement_.
  showing_ = false;
  const std::string placement = showingPlacement_;
  const AdFormat format = formatOf(placement);
  if (skipped)
    add(format, AdStep::Skipped, placement);
  else if (format == AdFormat::Rewarded)
    add(format, AdStep::Rewarded, placement);
  add(format, AdStep::Closed, placement);
  if (auto target = showingListener_.lock())
    target->OnSecondaryShowComplete(placement, skipped ? SecondaryShowCompletionState::Skipped
                                                       : SecondaryShowCompletionState::Completed);
}

bool SecondaryAdNetwork::closeShowingAd() {
  if (!showing_) return false;
  // The timer of this show stays posted, but finds showing_ false, or a newer serial, and does
  // nothing.
  finishShow(true);
  return true;
}

bool SecondaryAdNetwork::loaded(const std::string& placement) const {
  const auto it = placements_.find(placement);
  return it != placements_.end() && it->second.loaded;
}

void SecondaryAdNetwork::setMetaData(const SecondaryAdMetaData& metaData) {
  std::string values;
  for (const auto& [key, value] : metaData.values)
    values += fmt::format("{}{}={}", values.empty() ? "" : ", ", key, value);
  logInfo("Secondary ad network: metadata \"{}\" set ({})", metaData.category, values);
  // Records are appended, not merged, so repeated categories stay in the order they were sent.
  metaData_.push_back(metaData);
}

std::optional<bool> SecondaryAdNetwork::metaDataValue(std::string_view category,
                                                      std::string_view key) const {
  // Searches from the newest record back. A newer record of the category that lacks the key does
  // not hide an older one: after {a: true} and then {b: false}, key a still gives true.
  for (auto it = metaData_.rbegin(); it != metaData_.rend(); ++it) {
    if (it->category != category) continue;
    if (const auto found = it->values.find(key); found != it->values.end()) return found->second;
  }
  return std::nullopt;
}

}  // namespace sp
