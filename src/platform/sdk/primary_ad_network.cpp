/*
 * Simulates an ad network whose successes, failures and timings come from the AdSimulation
 * settings. PrimaryAdNetwork owns one PrimaryCore; the ads and banner views it hands out lock that
 * core whenever they act, and delayed work goes through SdkMainThread. A load settles its outcome
 * when requested and delivers it later, so Initialize() must have completed before a load is
 * requested. A full-screen ad is shown at most once and then spent, while a banner view keeps
 * reloading until destroyed. Steps go into the core's AdRecord as they happen.
 */
#include "platform/sdk/primary_ad_network.h"

#include <fmt/format.h>

#include <array>

#include "platform/engine/log.h"
#include "platform/sdk/sdk_main_thread.h"
#include "platform/settings/build_settings.h"

namespace sp {
namespace detail {

// The network's state, shared with the ads and views it hands out; they hold it weakly, so an ad
// kept past the engine's end only reads as unshowable.
struct PrimaryCore {
  explicit PrimaryCore(Engine& e) : engine(e) {}

  Engine& engine;
  AdRecord record;
  // Counts attempts to start, failed ones included; started below tells whether one succeeded.
  int starts = 0;
  bool started = false;
  bool pauseApp = false;
  bool mainThreadEvents = false;
  PrimaryRequestConfiguration configuration;
  // The network keeps every view on screen until it is destroyed, even one the game has let go.
  std::vector<std::shared_ptr<PrimaryBannerView>> banners;
  int serial = 0;
  // Set by show() and released only by close(). Destroying an ad that is on screen does not
  // release it, so other ads are refused until its time is up.
  bool fullScreenShowing = false;
  std::weak_ptr<PrimaryFullScreenAd> showingAd;

  double now() const { return engine.time().realTime; }
  AdSimulation& sim() { return adSimulation(engine); }
  void post(double seconds, std::function<void()> action) {
    engine.system<SdkMainThread>().post(seconds, std::move(action));
  }
  void add(AdFormat format, AdStep step, const std::string& unit) {
    record.add(format, step, unit, now());
  }
  // Decided when the request is made; delivered when the load completes.
  std::optional<std::string> loadError(AdFormat format, const std::string& unit) {
    // The first failing check names the error: an empty unit is reported as such even when the
    // network is also stopped and offline.
    if (unit.empty()) return "Invalid request: the ad unit is empty.";
    if (!started) return "The network has not started.";
    if (!engine.app().internetReachable()) return "Network error: the device is offline.";
    if (sim().primaryFails(format)) return "No fill.";
    return std::nullopt;
  }
};

}  // namespace detail

namespace {

using detail::PrimaryCore;

template <class Handler, class... Args>
void raise(const Handler& handler, Args&&... args) {
  // A copy: the handler may replace or clear the one it was called through.
  if (Handler copy = handler) copy(std::forward<Args>(args)...);
}

template <class Ad>
void loadFullScreen(const std::shared_ptr<PrimaryCore>& core, AdFormat format,
                    const std::string& unit,
                    std::function<void(std::shared_ptr<Ad>, std::optional<PrimaryAdError>)> done) {
  core->add(format, AdStep::LoadRequested, unit);
  // Settled now, so a load requested before the network has started fails even if the start
  // completes during the delay.
  const auto error = core->loadError(format, unit);
  const double delay = core->sim().loadSeconds(core->sim().primary, format);
  // Failed loads use up a number too: if the first request fails, the ad from the second reads
  // "#2" in its response text.
  const int serial = ++core->serial;
  std::weak_ptr<PrimaryCore> weak = core;
  core->post(delay, [weak, format, unit, error, serial, done = std::move(done)] {
    auto c = weak.lock();
    if (!c) return;
    if (error) {
      c->add(format, AdStep::LoadFailed, unit);
      if (done) done(nullptr, PrimaryAdError{*error});
      return;
    }
    // Created only when the load completes, because the constructor stamps the time from which
    // expiry is counted. Without a callback nothing holds the ad and it is freed at once, though
    // the load is still recorded.
    auto ad = std::make_shared<Ad>(weak, format, unit,
                                   fmt::format("primary {} #{}", toText(format), serial));
    c->add(format, AdStep::Loaded, unit);
    if (done) done(std::move(ad), std::nullopt);
  });
}

}  // namespace

const char* toText(AdPosition position) {
  static constexpr std::array<const char*, 7> kNames = {
      "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right", "center"};
  // An out-of-range value reads as "unknown" instead of indexing past the table; a negative one
  // wraps to a huge index and is caught by the same check.
  const auto index = static_cast<std::size_t>(position);
  return index < kNames.size() ? kNames[index] : "unknown";
}

const char* toText(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

// ---- full-screen ads

PrimaryFullScreenAd::PrimaryFullScreenAd(std::weak_ptr<detail::PrimaryCore> core, AdFormat format,
                                         std::string unit, std::string responseInfo)
    : core_(std::move(core)),
      format_(format),
      unit_(std::move(unit)),
      responseInfo_(std::move(responseInfo)) {
  if (auto c = core_.lock()) loadedAt_ = c->now();
}

bool PrimaryFullScreenAd::CanShowAd() const {
  auto core = core_.lock();
  // The expiry time is read on each call, so changing it affects ads already loaded. An ad loaded
  // at 100 s with 3600 s to live is showable until just before 3700 s.
  return core && state_ == State::Loaded && core->now() < loadedAt_ + core->sim().expirySeconds;
}

void PrimaryFullScreenAd::Destroy() {
  if (state_ == State::Destroyed) return;
  // Recorded once, thanks to the check above. If the ad is on screen, its close still runs later
  // and records its steps, but with the handlers cleared the game hears nothing more.
  if (auto core = core_.lock()) core->add(format_, AdStep::Destroyed, unit_);
  state_ = State::Destroyed;
  OnAdFullScreenContentClosed = nullptr;
  OnAdFullScreenContentFailed = nullptr;
}

void PrimaryFullScreenAd::show(std::function<void(PrimaryReward)> onReward) {
  auto core = core_.lock();
  if (!core) return;
  if (state_ == State::Destroyed) return fail("The ad was destroyed.");
  if (state_ != State::Loaded) return fail("The ad has already been shown.");
  // The core is alive and the state is Loaded by this point, so only expiry can make this fail.
  if (!CanShowAd()) return fail("The ad has expired.");
  if (core->fullScreenShowing) return fail("Another full-screen ad is showing.");
  if (core->sim().primary.showFails[static_cast<std::size_t>(format_)])
    return fail("The ad failed to open.");
  // State, flag and showingAd are set together before the timer is posted, so a second show() is
  // refused and closeShowingAd() can find this ad.
  state_ = State::Showing;
  core->fullScreenShowing = true;
  core->showingAd = weak_from_this();
  core->add(format_, AdStep::Shown, unit_);
  const bool skip = core->sim().skipped(core->sim().primary);
  // A skipped ad closes halfway: with showSeconds at 5 it stays up for 2.5 seconds and pays no
  // reward.
  const double length = core->sim().showSeconds * (skip ? 0.5 : 1.0);
  // Held until it closes: the screen goes away in its own time even if the game lets go.
  auto self = shared_from_this();
  core->post(length,
             [self, skip, onReward = std::move(onReward)] { self->close(!skip, onReward); });
}

void PrimaryFullScreenAd::closeEarly() {
  // Counts as a skip and carries no reward callback. The timer from show() still fires later and
  // is ignored through closed_.
  close(false, {});
}

void PrimaryFullScreenAd::fail(const std::string& message) {
  auto core = core_.lock();
  if (!core) return;
  core->add(format_, AdStep::ShowFailed, unit_);
  // A refused show uses up a loaded ad, even when the reason was another ad on screen, so the game
  // has to load a new one. An ad that is showing or destroyed keeps its state.
  if (state_ == State::Loaded) state_ = State::Spent;
  std::weak_ptr<PrimaryFullScreenAd> self = weak_from_this();
  // Posted with no delay instead of raised here, and held weakly, so an ad released in the
  // meantime reports nothing. The handler is looked up on delivery, so one replaced after show()
  // is the one called.
  core->post(0, [self, message] {
    if (auto ad = self.lock()) raise(ad->OnAdFullScreenContentFailed, PrimaryAdError{message});
  });
}

void PrimaryFullScreenAd::close(bool completed,
                                const std::function<void(PrimaryReward)>& onReward) {
  auto core = core_.lock();
  // An ad closed early is closed again when its timer runs out. Without this check that second
  // call would release fullScreenShowing while a different ad might be on screen.
  if (!core || closed_) return;
  closed_ = true;
  core->fullScreenShowing = false;
  const bool destroyed = state_ == State::Destroyed;
  if (!completed) {
    // Applies to each full-screen format, not only rewarded ones. The reward, when there is one,
    // is recorded and raised before the close, so a game can rely on having it when the closed
    // handler runs.
    core->add(format_, AdStep::Skipped, unit_);
  } else if (format_ == AdFormat::Rewarded) {
    core->add(format_, AdStep::Rewarded, unit_);
    if (!destroyed) raise(onReward, PrimaryReward{});
  }
  core->add(format_, AdStep::Closed, unit_);
  if (destroyed) return;
  state_ = State::Spent;
  raise(OnAdFullScreenContentClosed);
}

// ---- banner views

PrimaryBannerView::PrimaryBannerView(std::weak_ptr<detail::PrimaryCore> core, std::string unit,
                                     AdSize size, AdPosition position)
    : core_(std::move(core)), unit_(std::move(unit)), size_(size), position_(position) {}

AdFormat PrimaryBannerView::format() const {
  // Derived from the size, so a medium rectangle reads its own fault and delay settings and is
  // recorded separately from ordinary banners.
  return size_.kind == AdSize::Kind::MediumRectangle ? AdFormat::MediumRectangle : AdFormat::Banner;
}

void PrimaryBannerView::LoadAd(const PrimaryAdRequest& /*request*/) {
  auto core = core_.lock();
  if (!core || destroyed_) return;
  core->add(format(), AdStep::LoadRequested, unit_);
  const auto error = core->loadError(format(), unit_);
  std::weak_ptr<PrimaryBannerView> self = weak_from_this();
  core->post(core->sim().loadSeconds(core->sim().primary, format()), [self, error] {
    auto view = self.lock();
    // Checked again after the delay, because the view may have been destroyed or released while
    // the load was under way.
    if (!view || view->destroyed_) return;
    auto c = view->core_.lock();
    if (!c) return;
    if (error) {
      c->add(view->format(), AdStep::LoadFailed, view->unit_);
      raise(view->OnBannerAdLoadFailed, PrimaryAdError{*error});
    } else {
      // Not cleared when a later reload fails, so a view that has loaded once stays marked as
      // loaded.
      view->loaded_ = true;
      c->add(view->format(), AdStep::Loaded, view->unit_);
      raise(view->OnBannerAdLoaded);
    }
    // Runs after failures too, so a view without an ad keeps trying. The handler just raised may
    // have destroyed the view; scheduleRefresh() checks for that.
    view->scheduleRefresh();
  });
}

void PrimaryBannerView::scheduleRefresh() {
  auto core = core_.lock();
  // One refresh timer at a time: a LoadAd() by the game while one is waiting does not start a
  // second chain of reloads.
  if (!core || destroyed_ || refreshing_) return;
  refreshing_ = true;
  std::weak_ptr<PrimaryBannerView> self = weak_from_this();
  core->post(core->sim().bannerRefreshSeconds, [self] {
    auto view = self.lock();
    if (!view || view->destroyed_) return;
    // Must be cleared before the reload completes, or the next refresh would not be scheduled.
    // With 0.05 s loads and a 60 s refresh, a load requested at 0 completes at 0.05, and the next
    // is requested at 60.05.
    view->refreshing_ = false;
    view->LoadAd({});
  });
}

void PrimaryBannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  OnBannerAdLoaded = nullptr;
  OnBannerAdLoadFailed = nullptr;
  if (auto core = core_.lock()) {
    core->add(format(), AdStep::Destroyed, unit_);
    // Comes last because the network's list may hold the final reference to this view.
    std::erase_if(core->banners, [this](const auto& v) { return v.get() == this; });
  }
}

// ---- the network

const PrimaryAdNetwork::TestUnits& PrimaryAdNetwork::testUnits() {
  // Read from the settings on the first call and kept for the rest of the process.
  static const TestUnits units{
      buildSetting<std::string>("primaryAdNetwork", "testInterstitial",
                                "primary-test-interstitial"),
      buildSetting<std::string>("primaryAdNetwork", "testBanner", "primary-test-banner"),
      buildSetting<std::string>("primaryAdNetwork", "testRewarded", "primary-test-rewarded"),
      buildSetting<std::string>("primaryAdNetwork", "testAppOpen", "primary-test-app-open"),
  };
  return units;
}

PrimaryAdNetwork::PrimaryAdNetwork(Engine& engine) : core_(std::make_shared<PrimaryCore>(engine)) {}

PrimaryAdNetwork::~PrimaryAdNetwork() = default;

void PrimaryAdNetwork::SetPauseAppWhileFullScreen(bool pause) {
  core_->pauseApp = pause;
}

void PrimaryAdNetwork::SetRaiseAdEventsOnMainThread(bool raise) {
  core_->mainThreadEvents = raise;
}

void PrimaryAdNetwork::SetRequestConfiguration(const PrimaryRequestConfiguration& configuration) {
  core_->configuration = configuration;
}

void PrimaryAdNetwork::Initialize(
    std::function<void(std::optional<PrimaryInitializationStatus>)> completion) {
  ++core_->starts;
  AdSimulation& sim = core_->sim();
  // Being offline or set to fail permanently comes first and does not use up primaryInitFailures.
  // With that count at 2, the first two otherwise possible starts fail and the third succeeds.
  bool fails = !core_->engine.app().internetReachable() || sim.primaryInitFails;
  if (!fails && sim.primaryInitFailures > 0) {
    --sim.primaryInitFailures;
    fails = true;
  }
  std::weak_ptr<PrimaryCore> weak = core_;
  core_->post(sim.primaryStartSeconds, [weak, fails, completion = std::move(completion)] {
    auto core = weak.lock();
    if (!core) return;
    // Set before the completion is called, so the game can request ads from inside it. A failed
    // start does not clear an earlier success.
    if (!fails) core->started = true;
    if (!completion) return;
    if (fails)
      completion(std::nullopt);
    else
      completion(PrimaryInitializationStatus{"ready"});
  });
}

void PrimaryAdNetwork::RunOnMainThread(std::function<void()> action) {
  core_->engine.system<SdkMainThread>().nextFrame(std::move(action));
}

void PrimaryAdNetwork::LoadInterstitialAd(const std::string& unit,
                                          const PrimaryAdRequest& /*request*/,
                                          InterstitialLoaded done) {
  loadFullScreen<PrimaryInterstitialAd>(core_, AdFormat::Interstitial, unit, std::move(done));
}

void PrimaryAdNetwork::LoadRewardedAd(const std::string& unit, const PrimaryAdRequest& /*request*/,
                                      RewardedLoaded done) {
  loadFullScreen<PrimaryRewardedAd>(core_, AdFormat::Rewarded, unit, std::move(done));
}

void PrimaryAdNetwork::LoadAppOpenAd(const std::string& unit, ScreenOrientation /*orientation*/,
                                     const PrimaryAdRequest& /*request*/, AppOpenLoaded done) {
  loadFullScreen<PrimaryAppOpenAd>(core_, AdFormat::AppOpen, unit, std::move(done));
}

std::shared_ptr<PrimaryBannerView> PrimaryAdNetwork::CreateBannerView(const std::string& unit,
                                                                      AdSize size,
                                                                      AdPosition position) {
  auto view = std::make_shared<PrimaryBannerView>(core_, unit, size, position);
  // This reference keeps the view alive and refreshing even if the caller drops its own; Destroy()
  // removes it. Nothing is loaded until LoadAd() is called.
  core_->banners.push_back(view);
  return view;
}

void PrimaryAdNetwork::OpenAdInspector(std::function<void(std::optional<PrimaryAdError>)> closed) {
  std::weak_ptr<PrimaryCore> weak = core_;
  core_->post(core_->sim().latency, [weak, closed = std::move(closed)] {
    auto core = weak.lock();
    if (!core || !closed) return;
    // Checked on delivery, unlike in a load, so a request made shortly before the start completes
    // can still succeed.
    if (core->started)
      closed(std::nullopt);
    else
      closed(PrimaryAdError{"The ad inspector needs a started network."});
  });
}

const AdRecord& PrimaryAdNetwork::record() const {
  return core_->record;
}
int PrimaryAdNetwork::starts() const {
  return core_->starts;
}
bool PrimaryAdNetwork::started() const {
  return core_->started;
}
bool PrimaryAdNetwork::pauseAppWhileFullScreen() const {
  return core_->pauseApp;
}
bool PrimaryAdNetwork::raiseEventsOnMainThread() const {
  return core_->mainThreadEvents;
}
const PrimaryRequestConfiguration& PrimaryAdNetwork::requestConfiguration() const {
  return core_->configuration;
}
std::vector<std::shared_ptr<PrimaryBannerView>> PrimaryAdNetwork::bannerViews() const {
  // Returned as a copy, so a caller can destroy views while walking the list, although each
  // Destroy() removes an entry from the original.
  return core_->banners;
}
bool PrimaryAdNetwork::closeShowingAd() {
  auto ad = core_->showingAd.lock();
  // showingAd is not reset when an ad closes, so it may still point to one that has finished; such
  // an ad must not be reported as closed by this call.
  if (!ad || !ad->showing()) return false;
  ad->closeEarly();
  return true;
}

bool PrimaryAdNetwork::mediumRectangleVisible() const {
  for (const auto& view : core_->banners)
    if (view->size().kind == AdSize::Kind::MediumRectangle && view->visible()) return true;
  return false;
}

}  // namespace sp
