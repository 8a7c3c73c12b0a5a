#pragma once

namespace sp {

// The ad facade that game code calls. Ad requests go to the ad manager when one exists (see
// ad_service.h) and do nothing otherwise; besides that it starts the secondary ad network's
// consent and analytics once per process and records the application's exit.
class ZellAdHandler {
 public:
  ZellAdHandler() = delete;

  // Only the first call in a process has an effect: sends "gdpr" / "consent" = consent to the
  // secondary ad network and starts analytics.
  static void initializeSDK(bool consent);
  // Subscribes Quit to the application's quitting notification, once per engine. The game's
  // start-up calls it right after the first scene has loaded.
  static void RunOnStart();
  // Records "GameExitted:<active scene>:1".
  static void Quit();

  static void showSuccessInterstitial();
  static void showFailureInterstitial();
  static void showPauseInterstitial();
  static void showPlayButtonInterstitial();
  static void showExitInterstitial();
  static void ShowOpenAd();
  static void showMREC();
  static void hideMREC();
  static void hideBanner();
  // No effect.
  static void showBanner() {}
  static void loadRewaredVideo() {}
  static void showRewardedVideo() {}
};

}  // namespace sp
