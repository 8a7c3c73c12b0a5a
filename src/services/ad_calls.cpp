// The ad manager's creation, start-up and registration; the ad kinds are in ad_calls_ads.cpp.
#include "services/ad_calls.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/sdk/consent_controller.h"
#include "state/loading.h"

namespace sp {

// These definitions must stay above the constants that call connectToFacade and resetStatics:
// within one source file, dynamic initialisation follows the order of definition, and resetStatics
// assigns to all three.
Handle<AdCalls> AdCalls::instance;
std::vector<std::string> AdCalls::TestDeviceIds;
std::optional<bool> AdCalls::_isInitialized;

namespace {

// The comma expression exists for its side effect: the call happens during static initialisation
// and the constant just holds true.
const bool hooked = (AdCalls::connectToFacade(), true);

// Gives the same three words that the setter of the _isInitialized property in describe accepts,
// so a value read there can be written back.
const char* describeStart(const std::optional<bool>& state) {
  if (!state) return "none";
  return *state ? "true" : "false";
}

}  // namespace

void AdCalls::connectToFacade() {
  // The lookup reads the handle at each call instead of keeping a pointer, so it follows changes
  // of instance.
  setAdServiceLookup([]() -> AdService* { return AdCalls::instance.get(); });
}

void AdCalls::resetStatics() {
  instance = {};
  TestDeviceIds = {"SIMULATOR", ""};
  _isInitialized.reset();
}

namespace {
// Runs before main, like the static initialisers of the other shared state.
const bool staticsSet = (AdCalls::resetStatics(), true);
}  // namespace

PrimaryAdNetwork& AdCalls::primary() const {
  return engine().system<PrimaryAdNetwork>();
}

SecondaryAdNetwork& AdCalls::secondary() const {
  return engine().system<SecondaryAdNetwork>();
}

ConsentController* AdCalls::consent() const {
  return _consentController.get();
}

// The result points at the Listener base inside this object while its ownership count remains the
// component's own. Being weak, it does not keep the ad manager alive.
template <class Listener>
std::weak_ptr<Listener> AdCalls::listener() {
  // Shares ownership with the component, so the networks read a destroyed ad manager as gone.
  return std::shared_ptr<Listener>(shared_from_this(), static_cast<Listener*>(this));
}

// The template's body is in this source file but ad_calls_ads.cpp uses it too, so each listener
// type needs an explicit instantiation here to link.
template std::weak_ptr<SecondaryInitializationListener> AdCalls::listener();
template std::weak_ptr<SecondaryLoadListener> AdCalls::listener();
template std::weak_ptr<SecondaryShowListener> AdCalls::listener();

void AdCalls::onCreated() {
  engine().keepAcrossLoads(gameObject());
  if (AdCalls* existing = instance.get(); existing && existing != this) {
    // The first ad manager stays in charge and a later one removes itself. The flag makes onStart
    // return early, so a duplicate that still gets started does not set up the networks again.
    duplicate_ = true;
    engine().destroy(gameObject());
    return;
  }
  instance = Handle<AdCalls>(this);
}

void AdCalls::onStart() {
  if (duplicate_) return;
  // Must come before any start-up step, since the requests read the unit ids from these members.
  if (TestAds) useTestUnits();
  // Without a connection, consent is not gathered now. A primary start is scheduled for
  // kRetrySeconds later and the loading screen is told not to wait for an app-open ad.
  if (!engine().app().internetReachable()) {
    InitializeWithTimeDelay();
    tellLoadingScreen(LoadingReport::WithoutOpenAd);
    return;
  }
  InitializeAds();
}

// Overwrites the configured primary units. Both banners and the big banner share the one banner
// test unit.
void AdCalls::useTestUnits() {
  const auto& units = PrimaryAdNetwork::testUnits();
  Primary_Interstitial_Android = units.interstitial;
  Primary_Banner_Android1 = units.banner;
  Primary_Banner_Android2 = units.banner;
  Primary_Big_Banner_Android = units.banner;
  Primary_Rewarded_Android = units.rewarded;
  Primary_App_Open_ID1 = units.appOpen;
}

void AdCalls::tellLoadingScreen(LoadingReport report) {
  // The loading screen is gone once the first scene has been left; the report is then skipped.
  Loading* loading = engine().findObjectOfType<Loading>();
  if (!loading) return;
  if (report == LoadingReport::OpenAd)
    loading->StartOpenAd();
  else
    loading->StartWithoutOpenAd();
}

void AdCalls::InitializeAds() {
  PrimaryAdNetwork& network = primary();
  network.SetPauseAppWhileFullScreen(true);
  network.SetRaiseAdEventsOnMainThread(true);
  network.SetRequestConfiguration(PrimaryRequestConfiguration{TestDeviceIds});
  // When ads may already be requested, the networks start at once instead of waiting for the
  // consent answer. consentGathered then calls InitializePrimaryAds again, which returns because
  // _isInitialized already holds a value.
  if (ConsentController* controller = consent(); controller && controller->CanRequestAds())
    InitializePrimaryAds();
  InitializePrimaryAdsConsent();
}

void AdCalls::InitializePrimaryAdsConsent() {
  logInfo("Gathering consent for ads.");
  ConsentController* controller = consent();
  if (!controller) {
    // A missing controller takes the same path as a failed consent request, so the loading screen
    // still gets its report.
    consentGathered(std::string("no consent controller is set on the ad manager"));
    return;
  }
  // The answer may arrive after this component is gone. The handle is asked again inside the
  // callback, where a captured this could dangle.
  const Handle<AdCalls> self(this);
  controller->GatherConsent([self](const std::optional<std::string>& error) {
    if (AdCalls* ads = self.get()) ads->consentGathered(error);
  });
}

// After an error a delayed start is scheduled, yet the last check can still start the networks
// immediately. The delayed attempt then finds _isInitialized set and does nothing, unless the
// primary start has failed in the meantime.
void AdCalls::consentGathered(const std::optional<std::string>& error) {
  ConsentController* controller = consent();
  if (error) {
    logError("Failed to gather consent with error: {}", *error);
    InitializeWithTimeDelay();
    tellLoadingScreen(LoadingReport::WithoutOpenAd);
  } else {
    logInfo("Consent status: {}", controller ? toText(controller->status()) : "unknown");
  }
  if (controller && controller->CanRequestAds()) InitializePrimaryAds();
}

void AdCalls::InitializePrimaryAds() {
  // Tests whether a value is held, not which one: a pending start (false) blocks a second one just
  // as a finished start (true) does.
  if (_isInitialized.has_value()) return;
  // Set before Initialize is called, so that a failure reported straight away can clear it without
  // being overwritten afterwards.
  _isInitialized = false;
  logInfo("Starting the primary ad network.");
  const Handle<AdCalls> self(this);
  primary().Initialize([self](const std::optional<PrimaryInitializationStatus>& status) {
    if (AdCalls* ads = self.get()) ads->primaryStarted(status);
  });
  // Starts alongside the primary network without waiting for it. A retry after a primary failure
  // passes through here as well.
  secondary().Initialize(SecondaryIdAndroid, TestAds, listener<SecondaryInitializationListener>());
}

void AdCalls::InitializeWithTimeDelay() {
  // An attempt that is pending already serves this request too.
  if (!initializedCalled) startRoutine(delayedStart());
}

Routine AdCalls::delayedStart() {
  initializedCalled = true;
  co_await WaitRealSeconds{kRetrySeconds};
  // Lowered before the attempt. If that attempt fails at once, InitializeWithTimeDelay must be
  // able to schedule the next one; with the flag still up it would skip it and the retries would
  // end.
  initializedCalled = false;
  InitializePrimaryAds();
}

void AdCalls::primaryStarted(const std::optional<PrimaryInitializationStatus>& status) {
  if (!status) {
    logError("The primary ad network failed to start; retrying in {} s.", kRetrySeconds);
    // Back to none, or the guard in InitializePrimaryAds would turn the retry away. A failing
    // start goes none, false, none, waits 5 seconds and repeats for as long as the network keeps
    // failing.
    _isInitialized.reset();
    InitializeWithTimeDelay();
    return;
  }
  logInfo("The primary ad network has started: {}", status->description);
  const Handle<AdCalls> self(this);
  // Loading ads is handed to the main thread, and the handle is checked again there because the
  // component may be gone by then.
  primary().RunOnMainThread([self] {
    if (AdCalls* ads = self.get()) ads->afterPrimaryStart();
  });
  tellLoadingScreen(LoadingReport::OpenAd);
  _isInitialized = true;
}

void AdCalls::afterPrimaryStart() {
  CreateAndLoadRewardedAd();
  LoadAppOpenAd();
  // The rewarded and app-open ads load first; the interstitial and banners follow
  // kRemainingAdsDelay (7) seconds later. The method is named by a string that also stands in
  // describe's schedules list, so a rename must change both.
  invoke("InitializeRemainingAds", kRemainingAdsDelay);
}

void AdCalls::InitializeRemainingAds() {
  RequestInterstitial1();
  RequestBanner1();
  RequestBigBanner();
  if (TwoBanners) RequestBanner2();
}

void AdCalls::OpenAdInspector() {
  logInfo("Opening ad Inspector.");
  primary().OpenAdInspector([](std::optional<PrimaryAdError> error) {
    if (error)
      logInfo("Ad Inspector failed to open with error: {}", error->message);
    else
      logInfo("Ad Inspector opened successfully.");
  });
}

void AdCalls::OpenPrivacyOptions() {
  ConsentController* controller = consent();
  if (!controller) {
    logError("Failed to show consent privacy form with error: no consent controller is set");
    return;
  }
  // The callback captures nothing, so it needs no handle to the ad manager.
  controller->ShowPrivacyOptionsForm([](std::optional<std::string> error) {
    if (error)
      logError("Failed to show consent privacy form with error: {}", *error);
    else
      logInfo("Privacy form opened successfully.");
  });
}

void AdCalls::OnAppStateChanged(AppState state) {
  logInfo("App State is {}", toText(state));
  const Handle<AdCalls> self(this);
  primary().RunOnMainThread([self, state] {
    AdCalls* ads = self.get();
    // Availability is checked inside the task, when the ad is about to be shown. Without the
    // check, ShowAppOpenAd would log an error and start a new load.
    if (ads && state == AppState::Foreground && ads->IsAppOpenAdAvailable()) ads->ShowAppOpenAd();
  });
}

void AdCalls::describe(TypeBuilder<AdCalls>& t) {
  using A = AdCalls;
  // Members are registered by pointer. The static TestDeviceIds and _isInitialized go through
  // getter and setter pairs that ignore the instance, and IsAppOpenAdAvailable is computed, so its
  // setter just logs an error.
  t.field("SecondaryIdAndroid", &A::SecondaryIdAndroid)
      .field("myIntPlacementId", &A::myIntPlacementId)
      .field("myRewPlacementId", &A::myRewPlacementId)
      .field("Primary_Banner_Android1", &A::Primary_Banner_Android1)
      .field("Primary_Banner_Android2", &A::Primary_Banner_Android2)
      .field("Primary_Interstitial_Android", &A::Primary_Interstitial_Android)
      .field("Primary_Big_Banner_Android", &A::Primary_Big_Banner_Android)
      .field("Primary_Rewarded_Android", &A::Primary_Rewarded_Android)
      .field("Primary_App_Open_ID1", &A::Primary_App_Open_ID1)
      .field("_bannerType", &A::_bannerType)
      .field("_bannerPosition1", &A::_bannerPosition1)
      .field("_bannerPosition2", &A::_bannerPosition2)
      .field("TestAds", &A::TestAds)
      .field("TwoBanners", &A::TwoBanners)
      .field("_consentController", &A::_consentController)
      .field("initializedCalled", &A::initializedCalled)
      .field("isRewardedAdLoaded", &A::isRewardedAdLoaded)
      .field("isBigBannerLoaded", &A::isBigBannerLoaded)
      .property<std::vector<std::string>>(
          "TestDeviceIds", [](const A&) { return TestDeviceIds; },
          [](A&, const std::vector<std::string>& ids) { TestDeviceIds = ids; })
      .property<std::string>(
          "_isInitialized", [](const A&) { return std::string(describeStart(_isInitialized)); },
          [](A&, const std::string& text) {
            // Text other than the three words leaves the state as it was and logs an error.
            if (text == "none")
              _isInitialized.reset();
            else if (text == "false" || text == "true")
              _isInitialized = text == "true";
            else
              logError("AdCalls._isInitialized takes \"none\", \"false\" or \"true\"");
          })
      .property<bool>(
          "IsAppOpenAdAvailable", [](const A& a) { return a.IsAppOpenAdAvailable(); },
          [](A&, const bool&) { logError("AdCalls.IsAppOpenAdAvailable cannot be written"); })
      .op("showInterstitial", &A::showInterstitial)
      .op("ShowAppOpenAd", &A::ShowAppOpenAd)
      .op("showBigBanner", &A::showBigBanner)
      .op("hideBigBanner", &A::hideBigBanner)
      .op("RemoveBanner", &A::RemoveBanner)
      .op("OpenAdInspector", &A::OpenAdInspector)
      .op("OpenPrivacyOptions", &A::OpenPrivacyOptions)
      .op("ShowBanner", &A::ShowBanner)
      .op("showSecondaryInterstitial", &A::showSecondaryInterstitial)
      .op("InitializeAds", &A::InitializeAds)
      .op("InitializePrimaryAds", &A::InitializePrimaryAds)
      .op("InitializePrimaryAdsConsent", &A::InitializePrimaryAdsConsent)
      .op("InitializeWithTimeDelay", &A::InitializeWithTimeDelay)
      .op("InitializeRemainingAds", &A::InitializeRemainingAds)
      .op("LoadAppOpenAd", &A::LoadAppOpenAd)
      .op("RegisterEventHandlers", &A::RegisterEventHandlers)
      .op("RequestInterstitial1", &A::RequestInterstitial1)
      .op("RequestBanner1", &A::RequestBanner1)
      .op("RequestBanner2", &A::RequestBanner2)
      .op("RequestBigBanner", &A::RequestBigBanner)
      .op("BigBannerAdLoaded", &A::BigBannerAdLoaded)
      .op("CreateAndLoadRewardedAd", &A::CreateAndLoadRewardedAd)
      .op("loadSecondaryInterstitial", &A::loadSecondaryInterstitial)
      .op("loadSecondaryRewarded", &A::loadSecondaryRewarded)
      .schedules({"InitializeRemainingAds"})
      .resetStatics(&A::resetStatics);
}

namespace {
const AutoRegister<AdCalls> adCallsType("AdCalls");
}

}  // namespace sp
