/*
 * Drives two simulated ad networks, the thread object their callbacks go through and the consent
 * controller by running engine frames, then checks the callbacks and the per-format step counts
 * that the networks record. A typical test starts a network, requests an ad, runs enough time for
 * the delivery to land and then shows the ad. Faults and delays sit in one AdSimulation per
 * engine, so a test sets them before the request they should affect. The secondary network's
 * callbacks are joined into one string, which pins their order as well as their number.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/log.h"
#include "platform/sdk/ad_simulation.h"
#include "platform/sdk/consent_controller.h"
#include "platform/sdk/primary_ad_network.h"
#include "platform/sdk/sdk_main_thread.h"
#include "platform/sdk/secondary_ad_network.h"
#include "tests/platform/engine_fixture.h"

namespace sp {
namespace {

class AdNetworkTest : public test::EngineTest {
 protected:
  PrimaryAdNetwork& primary() { return engine().system<PrimaryAdNetwork>(); }
  AdSimulation& sim() { return adSimulation(engine()); }
  // The 0.2 s run has to outlast the network's start delay. A failed ASSERT here leaves only this
  // helper, so the calling test still goes on.
  void startPrimary() {
    primary().Initialize({});
    engine().runSeconds(0.2);
    ASSERT_TRUE(primary().started());
  }
  // The callback captures a local by reference, so the load has to be delivered within the 0.1 s
  // run; a test with a longer load delay needs its own request. The result stays null when the
  // load brings no ad.
  std::shared_ptr<PrimaryRewardedAd> loadRewarded() {
    std::shared_ptr<PrimaryRewardedAd> held;
    primary().LoadRewardedAd("unit/r", {}, [&](auto ad, auto) { held = ad; });
    engine().runSeconds(0.1);
    return held;
  }
  int count(AdFormat format, AdStep step) { return primary().record().count(format, step); }
};

// Writes down every callback of the secondary network, in order.
struct SecondaryListener : SecondaryInitializationListener,
                           SecondaryLoadListener,
                           SecondaryShowListener {
  // One space-terminated word per callback, so expected strings end in a space too. Clicks add
  // nothing, and the failure callbacks leave out their last argument.
  std::string events;
  void OnInitializationComplete() override { events += "init "; }
  void OnInitializationFailed(const std::string& e, const std::string&) override {
    events += "init-failed:" + e + " ";
  }
  void OnSecondaryAdLoaded(const std::string& p) override { events += "loaded:" + p + " "; }
  void OnSecondaryAdFailedToLoad(const std::string& p, const std::string& e,
                                 const std::string&) override {
    events += "load-failed:" + p + ":" + e + " ";
  }
  void OnSecondaryShowFailure(const std::string& p, const std::string& e,
                              const std::string&) override {
    events += "show-failed:" + p + ":" + e + " ";
  }
  void OnSecondaryShowStart(const std::string& p) override { events += "start:" + p + " "; }
  void OnSecondaryShowClick(const std::string&) override {}
  void OnSecondaryShowComplete(const std::string& p, SecondaryShowCompletionState s) override {
    events += "complete:" + p + ":" + toText(s) + " ";
  }
};

TEST_F(AdNetworkTest, CallbacksArriveAtAFrameBoundaryAfterTheirDelay) {
  // Empty means that the callback has not run; false would mean that it ran and reported a
  // failure.
  std::optional<bool> started;
  primary().Initialize([&](auto status) { started = status.has_value(); });
  EXPECT_FALSE(started);  // never inside the call
  // Stops 0.02 s before the start is due and then runs 0.04 s, so the delivery is bracketed by a
  // little more than one 1/60 s frame on either side.
  engine().runSeconds(sim().primaryStartSeconds - 0.02);
  EXPECT_FALSE(started);
  engine().runSeconds(0.04);
  EXPECT_EQ(started, true);

  // What a delivered action posts waits for a later frame, even with no delay.
  int runs = 0;
  auto& thread = engine().system<SdkMainThread>();
  // The first frame runs the outer action, which only posts the inner one, so runs is still 0; the
  // second frame runs the inner one and makes it 1.
  thread.nextFrame([&] { thread.nextFrame([&] { ++runs; }); });
  engine().runFrame();
  EXPECT_EQ(runs, 0);
  engine().runFrame();
  EXPECT_EQ(runs, 1);
}

TEST_F(AdNetworkTest, StartFailsOfflineAndAsManyTimesAsSet) {
  sim().primaryInitFailures = 2;
  int failures = 0;
  // Three starts are requested before any outcome arrives. Two of them use up the failures set
  // above and the third succeeds, so the count is 2 and the network is started.
  for (int i = 0; i < 3; ++i) primary().Initialize([&](auto s) { failures += !s.has_value(); });
  engine().runSeconds(0.2);
  EXPECT_EQ(failures, 2);
  EXPECT_TRUE(primary().started());
  engine().app().setInternetReachable(false);
  // A network that has already started still reports a failed start while offline, which takes the
  // count from 2 to 3.
  primary().Initialize([&](auto s) { failures += !s.has_value(); });
  engine().runSeconds(0.2);
  EXPECT_EQ(failures, 3);
}

TEST_F(AdNetworkTest, AFullScreenAdShowsOnceClosesAfterItsLengthAndPaysAtItsEnd) {
  startPrimary();
  auto ad = loadRewarded();
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->CanShowAd());
  int rewards = 0, closes = 0;
  ad->OnAdFullScreenContentClosed = [&] { ++closes; };
  ad->Show([&](PrimaryReward) { ++rewards; });
  // The ad is spent by the call to Show itself, about five seconds before its screen closes.
  EXPECT_FALSE(ad->CanShowAd());
  // The video lasts 5 s: at 4.9 s nothing is paid, and by 5.1 s both the reward and the close have
  // come.
  engine().runSeconds(4.9);
  EXPECT_EQ(rewards, 0);
  engine().runSeconds(0.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(count(AdFormat::Rewarded, AdStep::Rewarded), 1);
  ad->Show([&](PrimaryReward) { ++rewards; });  // spent
  // Long enough for a whole second video, so a reward count still at 1 shows that the repeated
  // Show was turned away.
  engine().runSeconds(6);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(count(AdFormat::Rewarded, AdStep::ShowFailed), 1);
}

TEST_F(AdNetworkTest, ASkippedVideoClosesEarlyWithoutItsReward) {
  startPrimary();
  sim().primary.videoSkipped = true;
  auto ad = loadRewarded();
  int rewards = 0, closes = 0;
  ad->OnAdFullScreenContentClosed = [&] { ++closes; };
  ad->Show([&](PrimaryReward) { ++rewards; });
  // Shorter than the 5 s of a full video, so a close seen by now can only be the early one.
  engine().runSeconds(3);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(count(AdFormat::Rewarded, AdStep::Skipped), 1);
}

// The window's skip button: the player closes a video before its end, once, without its reward;
// the timer that would have closed it later changes nothing.
TEST_F(AdNetworkTest, AVideoThePlayerClosesEarlyIsSkippedOnceInEitherNetwork) {
  startPrimary();
  // The result tells whether there was a showing ad to close, so it is false both before the show
  // and on the second call below.
  EXPECT_FALSE(primary().closeShowingAd());
  auto ad = loadRewarded();
  int rewards = 0, closes = 0;
  ad->OnAdFullScreenContentClosed = [&] { ++closes; };
  ad->Show([&](PrimaryReward) { ++rewards; });
  engine().runSeconds(1);
  EXPECT_TRUE(primary().closeShowingAd());
  EXPECT_FALSE(primary().closeShowingAd());
  engine().runSeconds(6);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(rewards, 0);
  // A skip is counted as Skipped and also as Closed, so the two totals overlap.
  EXPECT_EQ(count(AdFormat::Rewarded, AdStep::Skipped), 1);
  EXPECT_EQ(count(AdFormat::Rewarded, AdStep::Closed), 1);

  auto listener = std::make_shared<SecondaryListener>();
  auto& network = engine().system<SecondaryAdNetwork>();
  network.Initialize("game", true, listener);
  engine().runSeconds(0.1);
  // The runs between these calls let each outcome arrive before the next step; showing the
  // placement before it is loaded would put a NOT_READY failure into the events.
  network.Load("Rewarded_Android", listener);
  engine().runSeconds(0.1);
  network.Show("Rewarded_Android", listener);
  engine().runSeconds(1);
  EXPECT_TRUE(network.closeShowingAd());
  engine().runSeconds(6);
  // A video closed early still reports completion, with SKIPPED as its state, so a listener has to
  // read the state before it pays a reward.
  EXPECT_EQ(listener->events,
            "init loaded:Rewarded_Android start:Rewarded_Android "
            "complete:Rewarded_Android:SKIPPED ");
  EXPECT_EQ(network.record().count(AdFormat::Rewarded, AdStep::Rewarded), 0);
  EXPECT_FALSE(network.closeShowingAd());
}

TEST_F(AdNetworkTest, LoadedAdsExpireAndFaultsHoldForTheNextRequests) {
  startPrimary();
  sim().expirySeconds = 2;
  auto ad = loadRewarded();
  ASSERT_TRUE(ad);
  // The helper has already run past the delivery, so two more seconds take the ad beyond its 2 s
  // life.
  engine().runSeconds(2);
  EXPECT_FALSE(ad->CanShowAd());

  // Faults are kept per format, indexed by the enum value: the rewarded request fails while the
  // interstitial requested beside it loads.
  sim().primary.noFill[static_cast<std::size_t>(AdFormat::Rewarded)] = true;
  std::optional<std::string> error;
  primary().LoadRewardedAd("unit/r", {}, [&](auto loaded, auto e) {
    EXPECT_FALSE(loaded);
    if (e) error = e->message;
  });
  primary().LoadInterstitialAd("unit/i", {}, [&](auto loaded, auto) { EXPECT_TRUE(loaded); });
  engine().runSeconds(0.1);
  // An empty optional is unequal to any text, so this also fails when the callback never came or
  // carried no error.
  EXPECT_EQ(error, "No fill.");
  EXPECT_EQ(count(AdFormat::Rewarded, AdStep::LoadFailed), 1);
  EXPECT_EQ(count(AdFormat::Interstitial, AdStep::Loaded), 1);
}

TEST_F(AdNetworkTest, AnAdLetGoWhileShowingStillClosesItsScreen) {
  startPrimary();
  auto ad = loadRewarded();
  ad->Show({});
  // Drops the game's hold in the middle of the video. The network has to finish the show without
  // it, or Closed would never be counted and the next ad would stay blocked.
  ad->Destroy();
  ad.reset();
  engine().runSeconds(5.1);
  EXPECT_EQ(count(AdFormat::Rewarded, AdStep::Closed), 1);
  auto next = loadRewarded();
  next->Show({});  // nothing is left on screen to block it
  // Shown is counted inside Show, with no frame run in between; the 2 is this ad and the one let
  // go.
  EXPECT_EQ(count(AdFormat::Rewarded, AdStep::Shown), 2);
}

TEST_F(AdNetworkTest, BannerViewsAreVisibleOnceLoadedUntilHiddenOrDestroyed) {
  startPrimary();
  auto view = primary().CreateBannerView("unit/b", AdSize::Banner(), AdPosition::Top);
  int loads = 0;
  view->OnBannerAdLoaded = [&] { ++loads; };
  view->LoadAd({});
  EXPECT_FALSE(view->visible());
  engine().runSeconds(0.1);
  EXPECT_TRUE(view->visible());
  view->Hide();
  EXPECT_FALSE(view->visible());
  view->Show();
  EXPECT_TRUE(view->visible());
  view.reset();  // let go by the game: still on screen
  ASSERT_EQ(primary().bannerViews().size(), 1u);
  // Destroy is what takes a view out of the network's list, and that list is how a view the game
  // has dropped can still be reached.
  primary().bannerViews()[0]->Destroy();
  EXPECT_TRUE(primary().bannerViews().empty());
  // Hiding and showing the view again did not cause another load.
  EXPECT_EQ(loads, 1);
}

TEST_F(AdNetworkTest, SecondaryPlacementsShowOnlyWhenLoaded) {
  auto listener = std::make_shared<SecondaryListener>();
  auto& network = engine().system<SecondaryAdNetwork>();
  network.Initialize("game", true, listener);
  EXPECT_FALSE(network.IsInitialized());
  engine().runSeconds(0.1);
  // Nothing is loaded yet, so this is refused with NOT_READY; the refusal does not disturb the
  // load requested right after it.
  network.Show("Rewarded_Android", listener);
  network.Load("Rewarded_Android", listener);
  engine().runSeconds(0.1);
  network.Show("Rewarded_Android", listener);
  engine().runSeconds(5.1);
  EXPECT_EQ(listener->events,
            "init show-failed:Rewarded_Android:NOT_READY loaded:Rewarded_Android "
            "start:Rewarded_Android complete:Rewarded_Android:COMPLETED ");
  EXPECT_EQ(network.record().count(AdFormat::Rewarded, AdStep::Rewarded), 1);

  // A listener that is gone hears nothing, and nothing breaks.
  network.Load("Interstitial_Android", listener);
  listener.reset();
  engine().runSeconds(0.1);
  // The load is recorded although nobody is left to hear of it, so the counts do not depend on a
  // listener.
  EXPECT_EQ(network.record().count(AdFormat::Interstitial, AdStep::Loaded), 1);
}

TEST_F(AdNetworkTest, ConsentIsRememberedAcrossProcessesInTheDataFolder) {
  const char* scene = R"({"objects": [{"id": 1, "name": "Consent",
                                       "components": [{"type": "ConsentController"}]}]})";
  ASSERT_TRUE(load(scene));
  auto* consent = engine().findObjectOfType<ConsentController>();
  EXPECT_FALSE(consent->CanRequestAds());
  sim().consentError = true;
  std::optional<std::string> error;
  consent->GatherConsent([&](auto e) { error = e; });
  engine().runSeconds(0.1);
  EXPECT_TRUE(error);
  EXPECT_FALSE(consent->CanRequestAds());
  sim().consentError = false;
  consent->GatherConsent([&](auto e) { error = e; });
  engine().runSeconds(0.1);
  // The earlier error is overwritten only when the second callback runs, so an empty value proves
  // that it ran and brought no error.
  EXPECT_FALSE(error);
  EXPECT_TRUE(consent->CanRequestAds());

  // The next process reads the answer; an unreadable file means asking again.
  engine_ = std::make_unique<Engine>(engine_->config());
  // The new engine starts without a scene, so the controller has to be loaded again; the copied
  // config points it at the same data folder.
  ASSERT_TRUE(load(scene));
  EXPECT_TRUE(engine().findObjectOfType<ConsentController>()->CanRequestAds());
  // The temporary stream closes at the end of this statement, so the broken text is on disk before
  // the next engine reads it.
  std::ofstream(dataDir_ / ConsentController::kConsentFile) << "{not json";
  engine_ = std::make_unique<Engine>(engine_->config());
  ASSERT_TRUE(load(scene));
  EXPECT_FALSE(engine().findObjectOfType<ConsentController>()->CanRequestAds());
  EXPECT_TRUE(logContains("unreadable"));
}

}  // namespace
}  // namespace sp
