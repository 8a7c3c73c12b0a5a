// The ad manager's ad kinds: app-open, interstitial, banners, medium rectangle, rewarded, and the
// secondary network's placements.
#include <exception>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "services/ad_calls.h"

namespace sp {
namespace {

// Runs the action and turns a std::exception thrown in it into one error line headed by `where`,
// so that a failing ad call doesn't reach the game code that asked for the ad. The rest of the
// action is skipped, and anything not derived from std::exception still passes through.
template <class Action>
void guarded(const char* where, Action action) {
  try {
    action();
  } catch (const std::exception& e) {
    logError("{}: {}", where, e.what());
  }
}

// Destroys and lets go of a held ad or view.
template <class Ad>
void dropHeld(std::shared_ptr<Ad>& ad) {
  // Does nothing for an empty pointer, so callers may drop without checking. Destroy comes before
  // the reset because other owners may still share the object, and the reset alone would not end
  // the ad then.
  if (!ad) return;
  ad->Destroy();
  ad.reset();
}

// Why a load brought no ad, or nothing when it brought one.
template <class Ad>
std::optional<std::string> loadFailure(const std::shared_ptr<Ad>& ad,
                                       const std::optional<PrimaryAdError>& error) {
  // The error takes precedence over a missing ad, so the callers may use `ad` without a null check
  // once this returns nothing.
  if (error) return error->message;
  if (!ad) return std::string("no ad");
  return std::nullopt;
}

}  // namespace

// ---- app-open ad

void AdCalls::LoadAppOpenAd() {
  // The old ad goes before the new load starts, so appOpenAd stays empty until the load succeeds,
  // and IsAppOpenAdAvailable answers false meanwhile.
  dropHeld(appOpenAd);
  logInfo("Loading the app open ad.");
  // The load reports back later, perhaps after this component is gone. The callback therefore
  // captures a handle and looks the component up again instead of keeping `this`.
  const Handle<AdCalls> self(this);
  primary().LoadAppOpenAd(
      Primary_App_Open_ID1, ScreenOrientation::LandscapeLeft, PrimaryAdRequest{},
      [self](std::shared_ptr<PrimaryAppOpenAd> ad, const std::optional<PrimaryAdError>& error) {
        AdCalls* ads = self.get();
        if (!ads) return;
        if (const auto failure = loadFailure(ad, error)) {
          logError("app open ad failed to load an ad with error : {}", *failure);
          return;
        }
        logInfo("App open ad loaded with response : {}", ad->GetResponseInfo());
        ads->appOpenAd = std::move(ad);
        // Must follow the move above: RegisterEventHandlers works on the held appOpenAd, and would
        // find it empty or still the former one.
        ads->RegisterEventHandlers();
      });
}

void AdCalls::RegisterEventHandlers() {
  if (!appOpenAd) return;
  const Handle<AdCalls> self(this);
  appOpenAd->OnAdFullScreenContentClosed = [self] {
    logInfo("App open ad full screen content closed.");
    // A closed ad has been used up, so closing it drops it and loads the one for the next request.
    if (AdCalls* ads = self.get()) ads->LoadAppOpenAd();
  };
  appOpenAd->OnAdFullScreenContentFailed = [](const PrimaryAdError& error) {
    logError("App open ad failed to open full screen content with error : {}", error.message);
  };
}

bool AdCalls::IsAppOpenAdAvailable() const {
  return appOpenAd && appOpenAd->CanShowAd();
}

void AdCalls::ShowAppOpenAd() {
  if (IsAppOpenAdAvailable()) {
    logInfo("Showing app open ad.");
    appOpenAd->Show();
    return;
  }
  logError("App open ad is not ready yet.");
  // The load only prepares a later request; this one ends without an ad, and nothing is shown when
  // the load finishes.
  LoadAppOpenAd();
}

// ---- interstitial

void AdCalls::RequestInterstitial1() {
  dropHeld(interstitial1);
  logInfo("Loading the interstitial ad1.");
  const Handle<AdCalls> self(this);
  primary().LoadInterstitialAd(
      Primary_Interstitial_Android, PrimaryAdRequest{},
      [self](std::shared_ptr<PrimaryInterstitialAd> ad,
             const std::optional<PrimaryAdError>& error) {
        AdCalls* ads = self.get();
        if (!ads) return;
        if (const auto failure = loadFailure(ad, error)) {
          logError("interstitial ad1 failed to load an ad with error : {}", *failure);
          return;
        }
        logInfo("Interstitial ad1 loaded with response : {}", ad->GetResponseInfo());
        // Set before the ad is moved into interstitial1, as `ad` is empty afterwards. Closing the
        // ad starts the next load, which is why showInterstitial can return right after Show
        // without requesting one.
        ad->OnAdFullScreenContentClosed = [self] {
          logInfo("Interstitial ad1 full screen content closed.");
          if (AdCalls* owner = self.get()) owner->RequestInterstitial1();
        };
        ads->interstitial1 = std::move(ad);
      });
}

void AdCalls::showInterstitial() {
  guarded("showInterstitial", [this] {
    if (interstitial1 && interstitial1->CanShowAd()) {
      interstitial1->Show();
      return;
    }
    // Fallback when the primary ad is absent or cannot be shown. An initialized secondary network
    // is asked to show its placement at once; otherwise only a load is requested and the player
    // sees no ad this time.
    if (secondary().IsInitialized()) {
      secondary().Show(myIntPlacementId, listener<SecondaryShowListener>());
    } else {
      logInfo("No Interstital was Loaded");
      loadSecondaryInterstitial();
    }
    // Reached on both fallback paths: it drops a primary ad that could not be shown and loads
    // another for the next request.
    RequestInterstitial1();
    logInfo("The primary interstitial was not loaded.");
  });
}

void AdCalls::showSecondaryInterstitial() {
  guarded("showSecondaryInterstitial", [this] {
    if (!secondary().IsInitialized()) return;
    logInfo("Secondary game id: {}", SecondaryIdAndroid);
    secondary().Show(myIntPlacementId, listener<SecondaryShowListener>());
  });
}

// ---- banners and the medium rectangle

std::shared_ptr<PrimaryBannerView> AdCalls::requestBanner(const std::string& unit,
                                                          AdPosition position) {
  // Both ordinary banners share this size setting; a value other than SmartBanner gives the
  // standard banner.
  const AdSize size =
      _bannerType == AdSizes::SmartBanner ? AdSize::SmartBanner() : AdSize::Banner();
  auto view = primary().CreateBannerView(unit, size, position);
  view->LoadAd(PrimaryAdRequestBuilder().Build());
  return view;
}

void AdCalls::RequestBanner1() {
  logInfo("Banner Ad 1 Req");
  bannerView1 = requestBanner(Primary_Banner_Android1, _bannerPosition1);
}

void AdCalls::RequestBanner2() {
  logInfo("Banner Ad 2 Req");
  bannerView2 = requestBanner(Primary_Banner_Android2, _bannerPosition2);
}

void AdCalls::RequestBigBanner() {
  logInfo("Big Banner Ad Req");
  BigBannerView = primary().CreateBannerView(Primary_Big_Banner_Android, AdSize::MediumRectangle(),
                                             AdPosition::BottomLeft);
  const Handle<AdCalls> self(this);
  // Attached before LoadAd so that a load that finishes quickly still finds its handler.
  BigBannerView->OnBannerAdLoaded = [self] {
    if (AdCalls* ads = self.get()) ads->BigBannerAdLoaded();
  };
  BigBannerView->LoadAd(PrimaryAdRequestBuilder().Build());
}

void AdCalls::BigBannerAdLoaded() {
  logInfo("Big Banner Ad Loaded");
  // The view is hidden as soon as it has loaded, so the rectangle appears only when showBigBanner
  // asks for it. The flag set below is what lets showBigBanner and hideBigBanner act at all.
  if (BigBannerView) BigBannerView->Hide();
  isBigBannerLoaded = true;
}

void AdCalls::showBigBanner() {
  // A request made before the load finishes is dropped, not remembered: BigBannerAdLoaded hides
  // the view regardless.
  if (isBigBannerLoaded && BigBannerView) BigBannerView->Show();
}

void AdCalls::hideBigBanner() {
  if (isBigBannerLoaded && BigBannerView) BigBannerView->Hide();
}

// Removes the two ordinary banners for good rather than hiding them; showing them again takes new
// requests, as ShowBanner makes. The medium rectangle is left alone.
void AdCalls::RemoveBanner() {
  guarded("RemoveBanner", [this] {
    dropHeld(bannerView1);
    dropHeld(bannerView2);
  });
}

void AdCalls::ShowBanner() {
  RequestBanner1();
  if (TwoBanners) RequestBanner2();
}

// ---- rewarded ad

void AdCalls::CreateAndLoadRewardedAd() {
  // A dropped ad reports nothing more, so a video of it that was showing is over.
  if (rewardedAd) primaryRewardedShowing_ = false;
  // isRewardedAdLoaded is deliberately not touched here. After a first success it stays true while
  // the replacement loads, so ShowRewardedAd meets a true flag with an empty rewardedAd in that
  // time.
  dropHeld(rewardedAd);
  logInfo("Loading the rewarded ad.");
  const Handle<AdCalls> self(this);
  // Counted before the call, so the count is right even if the callback runs inside it.
  // reloadSpentRewarded reads it to avoid starting a second load beside this one.
  ++rewardedLoadsUnderWay_;
  primary().LoadRewardedAd(
      Primary_Rewarded_Android, PrimaryAdRequest{},
      [self](std::shared_ptr<PrimaryRewardedAd> ad, const std::optional<PrimaryAdError>& error) {
        AdCalls* ads = self.get();
        if (!ads) return;
        if (ads->rewardedLoadsUnderWay_ > 0) --ads->rewardedLoadsUnderWay_;
        if (const auto failure = loadFailure(ad, error)) {
          logError("Rewarded ad failed to load an ad with error : {}", *failure);
          // Clearing the flag sends the next rewarded request to the secondary network.
          ads->isRewardedAdLoaded = false;
          return;
        }
        logInfo("Rewarded ad loaded with response : {}", ad->GetResponseInfo());
        ad->OnAdFullScreenContentClosed = [self] {
          if (AdCalls* owner = self.get()) {
            owner->primaryRewardedShowing_ = false;
            owner->CreateAndLoadRewardedAd();
          }
          logInfo("Rewarded ad full screen content closed.");
        };
        ad->OnAdFullScreenContentFailed = [self](const PrimaryAdError& failure) {
          logError("Rewarded ad failed to open full screen content with error : {}",
                   failure.message);
          AdCalls* owner = self.get();
          if (!owner) return;
          // The flag is cleared before the request is answered, because the fail action may ask
          // for another video at once, and that request would otherwise wait for one that is
          // already over.
          owner->primaryRewardedShowing_ = false;
          owner->answerRewardedRequest(false);
          owner->reloadSpentRewarded();
        };
        ads->rewardedAd = std::move(ad);
        ads->isRewardedAdLoaded = true;
      });
}

void AdCalls::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
  // The new pair replaces the stored one even while a video is showing, so that video's outcome
  // answers the latest request and the replaced actions don't run.
  successAction = std::move(Success);
  failAction = std::move(Fail);
  logInfo("Adcall Show Rewarded Video Called");
  if (primaryRewardedShowing_ || secondaryRewardedShowing_) {
    logInfo("A rewarded video is showing; its outcome answers this request.");
    return;
  }
  try {
    if (!isRewardedAdLoaded) {
      if (secondary().IsInitialized()) {
        // Set before Show, since a failure reported from within the call clears it; setting it
        // afterwards would leave it true with no video on screen, and later requests would wait in
        // vain.
        secondaryRewardedShowing_ = true;
        secondary().Show(myRewPlacementId, listener<SecondaryShowListener>());
      } else {
        answerRewardedRequest(false);
        CreateAndLoadRewardedAd();
      }
      return;
    }
    if (rewardedAd && rewardedAd->CanShowAd()) {
      showPrimaryRewarded();
      return;
    }
    // The held ad has expired or been spent, or its replacement is still loading.
    logInfo(rewardedAd ? "The rewarded ad cannot be shown now." : "Inside Show Rewarded Exception");
    answerRewardedRequest(false);
    reloadSpentRewarded();
  } catch (const std::exception& e) {
    logError("ShowRewardedAd: {}", e.what());
    // No video is taken to be showing after an exception, so both flags are cleared and later
    // requests are not held up. If the exception came from an action already taken out by
    // answerRewardedRequest, the call below does not run that action again.
    primaryRewardedShowing_ = false;
    secondaryRewardedShowing_ = false;
    answerRewardedRequest(false);
  }
}

void AdCalls::showPrimaryRewarded() {
  const Handle<AdCalls> self(this);
  primaryRewardedShowing_ = true;
  // Runs when the reward is earned, which is separate from the ad closing: this answers the
  // request, while the close handler clears the showing flag and loads the next ad.
  rewardedAd->Show([self](const PrimaryReward&) {
    AdCalls* ads = self.get();
    if (!ads) return;
    ads->answerRewardedRequest(true);
    logInfo("Rewarded Ad Reward Given");
  });
}

void AdCalls::reloadSpentRewarded() {
  // For example, a request during a reload finds the count at 1 and starts nothing; once the
  // callback has brought it back to 0, the next request for an unusable ad loads again.
  if (rewardedLoadsUnderWay_ == 0) CreateAndLoadRewardedAd();
}

void AdCalls::answerRewardedRequest(bool earned) {
  // Taken out first: the action may make a new request, which stores actions of its own.
  const std::function<void()> success = std::exchange(successAction, nullptr);
  const std::function<void()> fail = std::exchange(failAction, nullptr);
  // Only one of the two runs, and both are already forgotten. An empty action, whether passed in
  // that way or answered before, is skipped, as calling an empty std::function would throw.
  if (const std::function<void()>& action = earned ? success : fail) action();
}

// ---- secondary network

void AdCalls::loadSecondaryInterstitial() {
  secondary().Load(myIntPlacementId, listener<SecondaryLoadListener>());
}

void AdCalls::loadSecondaryRewarded() {
  secondary().Load(myRewPlacementId, listener<SecondaryLoadListener>());
}

void AdCalls::OnInitializationComplete() {
  // The placements are first loaded here, once the network has reported that it is ready.
  loadSecondaryInterstitial();
  loadSecondaryRewarded();
  logInfo("Secondary ad network initialization complete.");
}

void AdCalls::OnInitializationFailed(const std::string& error, const std::string& message) {
  logError("Secondary ad network initialization failed: {} - {}", error, message);
}

void AdCalls::OnSecondaryAdLoaded(const std::string& placement) {
  logInfo("Secondary ad loaded: {}", placement);
}

void AdCalls::OnSecondaryAdFailedToLoad(const std::string& placement, const std::string& error,
                                        const std::string& message) {
  logError("Secondary ad {} failed to load: {} - {}", placement, error, message);
}

void AdCalls::OnSecondaryShowFailure(const std::string& placement, const std::string& error,
                                     const std::string& message) {
  logError("Secondary ad {} failed to show: {} - {}", placement, error, message);
  // The placement is spent or was never filled: it is loaded again for the next request.
  if (placement == myIntPlacementId) {
    loadSecondaryInterstitial();
  } else if (placement == myRewPlacementId) {
    // Cleared before the answer so that a new request made by the fail action is handled afresh
    // instead of waiting for this video.
    secondaryRewardedShowing_ = false;
    answerRewardedRequest(false);
    loadSecondaryRewarded();
  }
}

void AdCalls::OnSecondaryShowStart(const std::string& placement) {
  logInfo("Secondary ad show started: {}", placement);
}

void AdCalls::OnSecondaryShowClick(const std::string& placement) {
  logInfo("Secondary ad clicked: {}", placement);
}

void AdCalls::OnSecondaryShowComplete(const std::string& placement,
                                      SecondaryShowCompletionState state) {
  if (placement == myIntPlacementId) {
    // Reloads whatever the state, since an interstitial has no reward to decide and no request to
    // answer.
    loadSecondaryInterstitial();
  } else if (placement == myRewPlacementId) {
    // Only a video watched to its end earns the reward; a skipped one tells the player so.
    secondaryRewardedShowing_ = false;
    answerRewardedRequest(state == SecondaryShowCompletionState::Completed);
    loadSecondaryRewarded();
  }
  logInfo("Secondary ad show complete: {} ({})", placement, toText(state));
}

}  // namespace sp
