/*
 * Passes the game's ad requests on to whichever ad manager is live and does the ad start-up work
 * that must happen once. The show and hide calls go through forward, which looks the manager up
 * anew for each request. initializeSDK records consent and starts analytics behind a flag in
 * GameConstants, while RunOnStart arranges for Quit to log the exit. Static objects at the end
 * hook two of these functions into ad start-up and register the operations by name.
 */
#include "services/zell_ad_handler.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/sdk/secondary_ad_network.h"
#include "services/ad_service.h"
#include "services/analytics.h"
#include "state/ad_startup.h"
#include "state/game_constants.h"

namespace sp {
namespace {

// Present on an engine once Quit has been subscribed to its quitting notification.
struct QuitSubscribed : EngineSystem {
  explicit QuitSubscribed(Engine& /*engine*/) {}
};

template <class Call>
void forward(Call call) {
  // Without a live manager the request is dropped silently; it is not queued for a later one.
  if (AdService* ads = findAdService()) call(*ads);
}

}  // namespace

void ZellAdHandler::initializeSDK(bool consent) {
  // Only the first call takes effect, so a later call with a different consent value changes
  // nothing.
  if (GameConstants::firstTimeCheck) return;
  GameConstants::firstTimeCheck = true;
  if (Engine* engine = Engine::current()) {
    SecondaryAdMetaData gdpr("gdpr");
    gdpr.set("consent", consent);
    engine->system<SecondaryAdNetwork>().setMetaData(gdpr);
  } else {
    logError("Ad facade: no engine is running; consent not sent");
  }
  Analytics::initialize(true);
}

void ZellAdHandler::RunOnStart() {
  Engine* engine = Engine::current();
  // The marker system belongs to the engine, so repeated calls on one engine subscribe Quit once,
  // while a new engine gets its own subscription.
  if (!engine || engine->findSystem<QuitSubscribed>()) return;
  engine->system<QuitSubscribed>();
  engine->app().addQuittingHandler(&ZellAdHandler::Quit);
}

void ZellAdHandler::Quit() {
  Engine* engine = Engine::current();
  // Leaving from a scene named "Menu" gives the design event "GameExitted:Menu:1".
  Analytics::LogEvent("GameExitted", engine ? engine->activeSceneName() : std::string(), 1);
}

// The five interstitial calls differ only in name: the manager is not told which moment of the
// game asked.
void ZellAdHandler::showSuccessInterstitial() {
  forward([](AdService& ads) { ads.showInterstitial(); });
}
void ZellAdHandler::showFailureInterstitial() {
  forward([](AdService& ads) { ads.showInterstitial(); });
}
void ZellAdHandler::showPauseInterstitial() {
  forward([](AdService& ads) { ads.showInterstitial(); });
}
void ZellAdHandler::showPlayButtonInterstitial() {
  forward([](AdService& ads) { ads.showInterstitial(); });
}
void ZellAdHandler::showExitInterstitial() {
  forward([](AdService& ads) { ads.showInterstitial(); });
}
void ZellAdHandler::ShowOpenAd() {
  forward([](AdService& ads) { ads.ShowAppOpenAd(); });
}
void ZellAdHandler::showMREC() {
  forward([](AdService& ads) { ads.showBigBanner(); });
}
void ZellAdHandler::hideMREC() {
  forward([](AdService& ads) { ads.hideBigBanner(); });
}
void ZellAdHandler::hideBanner() {
  forward([](AdService& ads) { ads.RemoveBanner(); });
}

namespace {

using Z = ZellAdHandler;
// The comma expression exists to run setAdStartup while static objects are initialized; the bool
// itself carries no information.
const bool startUpHooked =
    (setAdStartup({.initializeSDK = &Z::initializeSDK, .ShowOpenAd = &Z::ShowOpenAd}), true);
const StaticRegister reg("ZellAdHandler", [](StaticBuilder& s) {
  s.op("initializeSDK", &Z::initializeSDK)
      .op("RunOnStart", &Z::RunOnStart)
      .op("Quit", &Z::Quit)
      .op("showSuccessInterstitial", &Z::showSuccessInterstitial)
      .op("showFailureInterstitial", &Z::showFailureInterstitial)
      .op("showPauseInterstitial", &Z::showPauseInterstitial)
      .op("showPlayButtonInterstitial", &Z::showPlayButtonInterstitial)
      .op("showExitInterstitial", &Z::showExitInterstitial)
      .op("ShowOpenAd", &Z::ShowOpenAd)
      .op("showMREC", &Z::showMREC)
      .op("hideMREC", &Z::hideMREC)
      .op("hideBanner", &Z::hideBanner)
      .op("showBanner", &Z::showBanner)
      .op("loadRewaredVideo", &Z::loadRewaredVideo)
      .op("showRewardedVideo", &Z::showRewardedVideo);
});

}  // namespace
}  // namespace sp
