/*
 * Checks how ZellAdHandler starts the analytics recorder and the secondary ad network, records the
 * scene on quit and passes ad requests on to an AdService. The requests find their target through
 * the function given to setAdServiceLookup(), and a counting fake stands behind it here. Starting
 * happens once per process, so tests that need it again call newProcess(), which replaces the
 * engine and resets the static state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sdk/secondary_ad_network.h"
#include "services/ad_service.h"
#include "services/fresh_process.h"
#include "services/zell_ad_handler.h"
#include "state/game_constants.h"

namespace sp {
namespace {

using Z = ZellAdHandler;

// Counts the calls that reach it and shows nothing. The counters are plain ints, so a copy of the
// object serves as a snapshot.
class FakeAdManager : public AdService {
 public:
  void showInterstitial() override { ++interstitials; }
  void ShowAppOpenAd() override { ++appOpen; }
  void showBigBanner() override { ++bigShown; }
  void hideBigBanner() override { ++bigHidden; }
  void RemoveBanner() override { ++bannersRemoved; }
  int interstitials = 0, appOpen = 0, bigShown = 0, bigHidden = 0, bannersRemoved = 0;
  int total() const { return interstitials + appOpen + bigShown + bigHidden + bannersRemoved; }
};

class ZellAdHandlerTest : public test::FreshProcessTest {
 protected:
  // The lookup is not part of the engine, so it has to be cleared here or the next test would
  // start with this one's.
  ~ZellAdHandlerTest() override { setAdServiceLookup(nullptr); }
  SecondaryAdNetwork& secondary() { return engine().system<SecondaryAdNetwork>(); }
};

TEST_F(ZellAdHandlerTest, InitializeSdkActsOnlyOnTheFirstCallOfAProcess) {
  Z::initializeSDK(false);
  EXPECT_TRUE(GameConstants::firstTimeCheck);
  EXPECT_TRUE(recorder().initialized());
  ASSERT_EQ(secondary().metaDataSent().size(), 1u);
  EXPECT_EQ(secondary().metaDataSent()[0].category, "gdpr");
  EXPECT_EQ(secondary().metaDataValue("gdpr", "consent"), false);

  // Passing the opposite consent tells an ignored call from a repeated one: the value stays false
  // and the count stays 1.
  Z::initializeSDK(true);
  Z::initializeSDK(false);
  EXPECT_EQ(secondary().metaDataSent().size(), 1u);
  EXPECT_EQ(secondary().metaDataValue("gdpr", "consent"), false);
}

TEST_F(ZellAdHandlerTest, ANewProcessStartsTheSdksAgain) {
  Z::initializeSDK(false);
  // Puts firstTimeCheck back to false and brings a new ad network, so the consent passed next
  // takes effect.
  newProcess();

  Z::initializeSDK(true);
  EXPECT_EQ(secondary().metaDataValue("gdpr", "consent"), true);
  EXPECT_TRUE(recorder().initialized());
}

TEST_F(ZellAdHandlerTest, QuitRecordsTheActiveScene) {
  for (const std::string scene : {"MainMenu", "GamePlay"}) {
    SCOPED_TRACE(scene);
    // The quit below ends a run, so the second scene needs its own engine with no records.
    newProcess();
    // RunOnStart() is called in Boot and the scene changes afterwards, which proves that the name
    // is read at quit and not when subscribing.
    ASSERT_TRUE(loadNamed("Boot"));
    Z::RunOnStart();
    Z::RunOnStart();  // subscribes once only
    ASSERT_TRUE(loadNamed(scene));
    engine().quit();
    // A second subscription would leave two records here.
    ASSERT_EQ(recorder().records().size(), 1u);
    EXPECT_EQ(recorder().records()[0].eventId, "GameExitted:" + scene + ":1");
  }
}

TEST_F(ZellAdHandlerTest, QuitWithoutRunOnStartRecordsNothing) {
  ASSERT_TRUE(loadNamed("MainMenu"));
  engine().quit();
  EXPECT_FALSE(recorder().hasDesignEvent("GameExitted:MainMenu:1"));
}

TEST_F(ZellAdHandlerTest, AdRequestsForwardToTheAdManagerWhenThereIsOne) {
  void (*const all[])() = {Z::showSuccessInterstitial,
                           Z::showFailureInterstitial,
                           Z::showPauseInterstitial,
                           Z::showPlayButtonInterstitial,
                           Z::showExitInterstitial,
                           Z::ShowOpenAd,
                           Z::showMREC,
                           Z::hideMREC,
                           Z::hideBanner,
                           Z::showBanner,
                           Z::loadRewaredVideo,
                           Z::showRewardedVideo};
  for (auto op : all) op();  // no ad manager: nothing happens

  auto ads = std::make_shared<FakeAdManager>();
  // The lookup holds a weak pointer, so ads stays the sole owner and ads.reset() below really
  // destroys the manager. Until then ads keeps the returned raw pointer valid.
  std::weak_ptr<FakeAdManager> live = ads;
  setAdServiceLookup([live]() -> AdService* { return live.lock().get(); });
  for (auto op : all) op();
  // Five requests (success, failure, pause, play button and exit) share the one
  // showInterstitial().
  EXPECT_EQ(ads->interstitials, 5);
  EXPECT_EQ(ads->appOpen, 1);
  EXPECT_EQ(ads->bigShown, 1);
  EXPECT_EQ(ads->bigHidden, 1);
  EXPECT_EQ(ads->bannersRemoved, 1);

  // These three do nothing even with a manager present: the total stays at 5 + 1 + 1 + 1 + 1 = 9.
  FakeAdManager before = *ads;
  Z::showBanner();
  Z::loadRewaredVideo();
  Z::showRewardedVideo();
  EXPECT_EQ(ads->total(), before.total());

  ads.reset();  // the ad manager is gone
  // lock() now gives null, so the lookup returns nullptr and the requests must cope as they did
  // with no lookup set.
  for (auto op : all) op();
}

TEST_F(ZellAdHandlerTest, OperationsReachableByName) {
  const TypeDesc* type = Registry::instance().find("ZellAdHandler");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(callOp(*type, nullptr, "initializeSDK", Value(true)), "");
  EXPECT_EQ(secondary().metaDataValue("gdpr", "consent"), true);
  // These are looked up and not run, so the loop proves registration alone.
  for (const char* op : {"RunOnStart", "Quit", "showSuccessInterstitial", "showFailureInterstitial",
                         "showPauseInterstitial", "showPlayButtonInterstitial",
                         "showExitInterstitial", "ShowOpenAd", "showMREC", "hideMREC", "hideBanner",
                         "showBanner", "loadRewaredVideo", "showRewardedVideo"})
    EXPECT_NE(type->op(op), nullptr) << op;
}

}  // namespace
}  // namespace sp
