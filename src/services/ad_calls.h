#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/sdk/primary_ad_network.h"
#include "platform/sdk/secondary_ad_network.h"
#include "services/ad_service.h"

namespace sp {

template <class T>
class TypeBuilder;
class ConsentController;
class PrimaryAdNetwork;

enum class AdSizes { Banner = 0, SmartBanner = 1 };

// The ad manager: the one component that owns every advertisement. It lives on an object of the
// loading scene that survives scene loads, gathers consent, starts the primary and secondary ad
// networks (retrying the primary start), tells the loading screen whether an app-open ad
// follows, keeps every ad kind loaded and serves the facade's and the gameplay controller's show
// requests, falling back to the secondary network for full-screen ads.
class AdCalls : public Component,
                public AdService,
                public SecondaryInitializationListener,
                public SecondaryLoadListener,
                public SecondaryShowListener {
 public:
  static constexpr float kRetrySeconds = 5;
  static constexpr float kRemainingAdsDelay = 7;

  // ---- settings
  std::string SecondaryIdAndroid;
  std::string myIntPlacementId = "Interstitial_Android";
  std::string myRewPlacementId = "Rewarded_Android";
  std::string Primary_Banner_Android1;
  std::string Primary_Banner_Android2;
  std::string Primary_Interstitial_Android;
  std::string Primary_Big_Banner_Android;
  std::string Primary_Rewarded_Android;
  std::string Primary_App_Open_ID1;
  AdSizes _bannerType = AdSizes::Banner;
  AdPosition _bannerPosition1 = AdPosition::Bottom;
  AdPosition _bannerPosition2 = AdPosition::Top;
  bool TestAds = false;
  bool TwoBanners = false;
  Handle<ConsentController> _consentController;

  // ---- process-wide state
  static Handle<AdCalls> instance;
  static std::vector<std::string> TestDeviceIds;
  static std::optional<bool> _isInitialized;  // none: not started; false: pending; true: started

  // ---- state
  bool initializedCalled = false;
  std::shared_ptr<PrimaryInterstitialAd> interstitial1;
  std::shared_ptr<PrimaryRewardedAd> rewardedAd;
  std::shared_ptr<PrimaryAppOpenAd> appOpenAd;
  std::shared_ptr<PrimaryBannerView> bannerView1;
  std::shared_ptr<PrimaryBannerView> bannerView2;
  std::shared_ptr<PrimaryBannerView> BigBannerView;
  bool isRewardedAdLoaded = false;
  bool isBigBannerLoaded = false;
  std::function<void()> successAction;
  std::function<void()> failAction;

  // ---- what the facade and the gameplay controller ask for
  void showInterstitial() override;
  void ShowAppOpenAd() override;
  void showBigBanner() override;
  void hideBigBanner() override;
  void RemoveBanner() override;
  void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) override;

  // ---- for buttons placed in scenes
  void OpenAdInspector();
  void OpenPrivacyOptions();
  void ShowBanner();
  void showSecondaryInterstitial();
  bool IsAppOpenAdAvailable() const;
  // Nothing registers it for the device's foreground and background changes, so it never runs.
  void OnAppStateChanged(AppState state);

  // ---- the steps of start-up and loading
  void InitializeAds();
  void InitializePrimaryAds();
  void InitializePrimaryAdsConsent();
  void InitializeWithTimeDelay();
  void InitializeRemainingAds();
  void LoadAppOpenAd();
  void RegisterEventHandlers();  // on the held app-open ad
  void RequestInterstitial1();
  void RequestBanner1();
  void RequestBanner2();
  void RequestBigBanner();
  void BigBannerAdLoaded();
  void CreateAndLoadRewardedAd();
  void loadSecondaryInterstitial();
  void loadSecondaryRewarded();

  // ---- secondary network listeners
  void OnInitializationComplete() override;
  void OnInitializationFailed(const std::string& error, const std::string& message) override;
  void OnSecondaryAdLoaded(const std::string& placement) override;
  void OnSecondaryAdFailedToLoad(const std::string& placement, const std::string& error,
                                 const std::string& message) override;
  void OnSecondaryShowFailure(const std::string& placement, const std::string& error,
                              const std::string& message) override;
  void OnSecondaryShowStart(const std::string& placement) override;
  void OnSecondaryShowClick(const std::string& placement) override;
  void OnSecondaryShowComplete(const std::string& placement,
                               SecondaryShowCompletionState state) override;

  void onCreated() override;
  void onStart() override;
  static void describe(TypeBuilder<AdCalls>& t);
  static void resetStatics();
  // Makes the ad facade reach the live ad manager (done once when the program starts).
  static void connectToFacade();

 private:
  enum class LoadingReport { OpenAd, WithoutOpenAd };

  PrimaryAdNetwork& primary() const;
  SecondaryAdNetwork& secondary() const;
  ConsentController* consent() const;
  template <class Listener>
  std::weak_ptr<Listener> listener();
  void tellLoadingScreen(LoadingReport report);
  void useTestUnits();
  void consentGathered(const std::optional<std::string>& error);
  void primaryStarted(const std::optional<PrimaryInitializationStatus>& status);
  void afterPrimaryStart();
  std::shared_ptr<PrimaryBannerView> requestBanner(const std::string& unit, AdPosition position);
  Routine delayedStart();
  void showPrimaryRewarded();
  void reloadSpentRewarded();
  // Answers the latest rewarded request once: a later report for it finds nothing to run.
  void answerRewardedRequest(bool earned);

  bool duplicate_ = false;
  int rewardedLoadsUnderWay_ = 0;
  // A rewarded video of either network is on screen: a request made meanwhile waits for that
  // video's outcome.
  bool primaryRewardedShowing_ = false;
  bool secondaryRewardedShowing_ = false;
};

}  // namespace sp
