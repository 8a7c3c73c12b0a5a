#include <gtest/gtest.h>
#include <ostream>

#include <string>

#include "platform/engine/log.h"
#include "services/ad_manager_fixture.h"
#include "services/zell_ad_handler.h"

namespace sp {
namespace {

using test::AdManagerTest;

constexpr auto kInterstitial = AdFormat::Interstitial;
constexpr auto kRewarded = AdFormat::Rewarded;

std::size_t at(AdFormat format) {
  return static_cast<std::size_t>(format);
}

// ---- interstitials

TEST_F(AdManagerTest, InterstitialWithinTheFirstSevenSecondsFallsBackToTheSecondaryNetwork) {
  start();
  runUntil(1);
  ZellAdHandler::showPauseInterstitial();
  EXPECT_EQ(secondaryCount(kInterstitial, AdStep::Shown), 1);
  EXPECT_EQ(primaryCount(kInterstitial, AdStep::LoadRequested), 1);  // at once
  // The secondary placement is loaded again after its show.
  runUntil(6.2);
  EXPECT_EQ(secondaryCount(kInterstitial, AdStep::Closed), 1);
  EXPECT_EQ(secondaryCount(kInterstitial, AdStep::LoadRequested), 2);
}

TEST_F(AdManagerTest, InterstitialWithoutTheSecondaryNetworkLoadsItsPlacementInstead) {
  start([](AdSimulation& s) { s.secondaryOff = true; });
  runUntil(1);
  ZellAdHandler::showSuccessInterstitial();
  EXPECT_TRUE(logContains("No Interstital was Loaded"));
  EXPECT_EQ(secondaryCount(kInterstitial, AdStep::Shown), 0);
  EXPECT_EQ(secondaryCount(kInterstitial, AdStep::LoadRequested), 1);
  EXPECT_EQ(primaryCount(kInterstitial, AdStep::LoadRequested), 1);
}

TEST_F(AdManagerTest, InterstitialAfterSevenSecondsIsThePrimaryOneAndIsReplacedOnClose) {
  start();
  runUntil(8);
  ZellAdHandler::showFailureInterstitial();
  EXPECT_EQ(primaryCount(kInterstitial, AdStep::Shown), 1);
  EXPECT_EQ(secondaryCount(kInterstitial, AdStep::Shown), 0);
  runUntil(13.2);
  EXPECT_EQ(primaryCount(kInterstitial, AdStep::Closed), 1);
  EXPECT_TRUE(logContains("Interstitial ad1 full screen content closed."));
  EXPECT_EQ(primaryCount(kInterstitial, AdStep::LoadRequested), 2);
  runFor(0.2);
  ZellAdHandler::showExitInterstitial();
  EXPECT_EQ(primaryCount(kInterstitial, AdStep::Shown), 2);
}

TEST_F(AdManagerTest, FailedInterstitialLoadIsNotRetriedUntilTheNextRequest) {
  start([](AdSimulation& s) { s.primary.noFill[at(kInterstitial)] = true; });
  runUntil(10);
  EXPECT_EQ(primaryCount(kInterstitial, AdStep::LoadFailed), 1);
  EXPECT_TRUE(logContains("interstitial ad1 failed to load an ad with error : No fill."));
  runUntil(20);
  EXPECT_EQ(primaryCount(kInterstitial, AdStep::LoadRequested), 1);
  ZellAdHandler::showPlayButtonInterstitial();
  EXPECT_EQ(primaryCount(kInterstitial, AdStep::LoadRequested), 2);
}

// ---- rewarded videos: ShowRewardedAd

struct RewardedCase {
  const char* name;
  AdManagerTest::Faults faults;
  // What happens between start-up and the request (made at 14 s, once the app-open ad of the
  // loading screen has closed).
  std::function<void(AdManagerTest&)> before;
  int successes;
  int failures;
  int primaryRewardedLoadsAfter;  // primary rewarded loads requested by the end
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const RewardedCase& c, std::ostream* out) {
  *out << c.name;
}

// Counts the answers to the rewarded requests it makes.
class RewardedRequests : public AdManagerTest {
 public:
  int successes = 0;
  int failures = 0;
  void request() {
    ads().ShowRewardedAd([this] { ++successes; }, [this] { ++failures; });
  }
};

class ShowRewardedAd : public RewardedRequests,
                       public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(ShowRewardedAd, RunsTheRightAction) {
  const RewardedCase& c = GetParam();
  start(c.faults);
  runUntil(14);
  if (c.before) c.before(*this);
  request();
  runFor(8);
  EXPECT_EQ(successes, c.successes);
  EXPECT_EQ(failures, c.failures);
  EXPECT_EQ(primaryCount(kRewarded, AdStep::LoadRequested), c.primaryRewardedLoadsAfter);
}

const auto noPrimaryRewarded = [](AdSimulation& s) { s.primary.noFill[at(kRewarded)] = true; };

const RewardedCase kRewardedCases[] = {
    // loaded: the reward at the video's end, then a replacement is loaded
    {"Loaded", {}, {}, 1, 0, 2},
    // the shown ad's replacement is still loading: Fail, and no second load on top of it
    {"ReplacementStillLoading",
     [](AdSimulation& s) { s.primary.loadSeconds[at(kRewarded)] = 0.05; },
     [](AdManagerTest& t) {
       auto& self = static_cast<ShowRewardedAd&>(t);
       self.request();
       adSimulation(t.engine()).primary.loadSeconds[at(kRewarded)] = 30;
       t.runFor(5.1);
       self.successes = 0;
     },
     0, 1, 2},
    // the held ad has expired: Fail, and a fresh ad is loaded
    {"HeldAdExpired", [](AdSimulation& s) { s.expirySeconds = 10; }, {}, 0, 1, 2},
    // the last primary load failed: the secondary network serves it
    {"LastLoadFailedSecondaryServes", noPrimaryRewarded, {}, 1, 0, 1},
    // the last primary load failed and the secondary network is not there: Fail, then a load
    {"LastLoadFailedNoSecondary",
     [](AdSimulation& s) {
       s.primary.noFill[at(kRewarded)] = true;
       s.secondaryOff = true;
     },
     {},
     0,
     1,
     2},
    // two requests before the first outcome: only the second request's actions run
    {"TwoRequestsInARow",
     {},
     [](AdManagerTest& t) {
       t.ads().ShowRewardedAd([] { FAIL() << "the first request's success ran"; },
                              [] { FAIL() << "the first request's failure ran"; });
     },
     1,
     0,
     2},
    // a skipped secondary video tells the player there is no reward
    {"SkippedSecondary",
     [](AdSimulation& s) {
       s.primary.noFill[at(kRewarded)] = true;
       s.secondary.videoSkipped = true;
     },
     {},
     0,
     1,
     1},
    // a secondary show that fails: Fail
    {"FailedSecondaryShow",
     [](AdSimulation& s) {
       s.primary.noFill[at(kRewarded)] = true;
       s.secondary.showFails[at(kRewarded)] = true;
     },
     {},
     0,
     1,
     1},
    // a primary video closed early pays nothing and reports nothing
    {"SkippedPrimary", [](AdSimulation& s) { s.primary.videoSkipped = true; }, {}, 0, 0, 2},
    // a primary show that fails to open: Fail, and the spent ad is replaced
    {"FailedPrimaryShow",
     [](AdSimulation& s) { s.primary.showFails[at(kRewarded)] = true; },
     {},
     0,
     1,
     2},
};

INSTANTIATE_TEST_SUITE_P(Paths, ShowRewardedAd, ::testing::ValuesIn(kRewardedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- rewarded videos: the request after a failed one

struct RecoveryCase {
  const char* name;
  AdManagerTest::Faults faults;
  AdManagerTest::Faults before;   // applied at 14 s, before the first request
  AdManagerTest::Faults between;  // applied once the first request has had its answer
};

class RewardedRecovery : public RewardedRequests,
                         public ::testing::WithParamInterface<RecoveryCase> {};

// The first request is told there is no video; the next one is served and pays once.
TEST_P(RewardedRecovery, TheNextRequestPaysOnce) {
  const RecoveryCase& c = GetParam();
  start(c.faults);
  runUntil(14);
  if (c.before) c.before(adSimulation(engine()));
  request();
  runFor(8);
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(failures, 1);
  if (c.between) c.between(adSimulation(engine()));
  request();
  runFor(20);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(failures, 1);
}

const RecoveryCase kRecoveries[] = {
    {"HeldAdExpired", [](AdSimulation& s) { s.expirySeconds = 10; }, {}, {}},
    {"PrimaryShowFailed",
     [](AdSimulation& s) { s.primary.showFails[at(kRewarded)] = true; },
     {},
     [](AdSimulation& s) { s.primary.showFails[at(kRewarded)] = false; }},
    {"SecondaryShowFailed",
     [](AdSimulation& s) {
       s.primary.noFill[at(kRewarded)] = true;
       s.secondary.showFails[at(kRewarded)] = true;
     },
     {},
     [](AdSimulation& s) { s.secondary.showFails[at(kRewarded)] = false; }},
    // the placement's load at start-up failed; the request tries it again
    {"SecondaryLoadFailed",
     [](AdSimulation& s) {
       s.primary.noFill[at(kRewarded)] = true;
       s.secondary.noFill[at(kRewarded)] = true;
     },
     [](AdSimulation& s) { s.secondary.noFill[at(kRewarded)] = false; },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Paths, RewardedRecovery, ::testing::ValuesIn(kRecoveries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, FailedSecondaryInterstitialShowLoadsItsPlacementAgain) {
  start([](AdSimulation& s) {
    s.primary.noFill[at(kInterstitial)] = true;
    s.secondary.showFails[at(kInterstitial)] = true;
  });
  runUntil(14);
  ZellAdHandler::showPauseInterstitial();
  runFor(1);
  EXPECT_EQ(secondaryCount(kInterstitial, AdStep::ShowFailed), 1);
  EXPECT_EQ(secondaryCount(kInterstitial, AdStep::LoadRequested), 2);
  EXPECT_TRUE(secondary().loaded("Interstitial_Android"));
}

TEST_F(AdManagerTest, SkippedSecondaryVideoStillReloadsItsPlacement) {
  start([](AdSimulation& s) {
    s.primary.noFill[at(kRewarded)] = true;
    s.videoSkipped = true;
  });
  runUntil(14);
  int successes = 0, failures = 0;
  ads().ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
  runFor(3);
  EXPECT_EQ(secondaryCount(kRewarded, AdStep::Skipped), 1);
  EXPECT_EQ(secondaryCount(kRewarded, AdStep::LoadRequested), 2);
  EXPECT_EQ(successes + failures, 1);
  EXPECT_EQ(failures, 1);
}

// ---- medium rectangle and banners

TEST_F(AdManagerTest, MediumRectangleShowsOnlyOnceLoadedAndEachLoadHidesItAgain) {
  start([](AdSimulation& s) { s.bannerRefreshSeconds = 10; });
  runUntil(2);
  ZellAdHandler::showMREC();
  EXPECT_FALSE(primary().mediumRectangleVisible());
  runUntil(7.3);
  EXPECT_TRUE(logContains("Big Banner Ad Loaded"));
  EXPECT_FALSE(primary().mediumRectangleVisible());  // loaded hidden
  ZellAdHandler::showMREC();
  EXPECT_TRUE(primary().mediumRectangleVisible());
  ZellAdHandler::hideMREC();
  EXPECT_FALSE(primary().mediumRectangleVisible());
  ZellAdHandler::showMREC();
  runUntil(17.4);  // the view reloads itself
  EXPECT_EQ(primaryCount(AdFormat::MediumRectangle, AdStep::Loaded), 2);
  EXPECT_FALSE(primary().mediumRectangleVisible());
}

TEST_F(AdManagerTest, BannersFollowTwoBanners) {
  for (const bool two : {false, true}) {
    SCOPED_TRACE(two ? "TwoBanners set" : "TwoBanners clear");
    start({}, true,
          {{"TwoBanners", two},
           {"_bannerType", 1},
           {"_bannerPosition1", 0},
           {"_bannerPosition2", 1}});
    runUntil(7.4);
    const auto banners = primary().bannerViews();
    // banner 1 and, with TwoBanners, banner 2, beside the medium rectangle
    ASSERT_EQ(banners.size(), two ? 3u : 2u);
    EXPECT_EQ(banners[0]->unit(), "unit/banner-1");
    EXPECT_EQ(banners[0]->size(), AdSize::SmartBanner());
    EXPECT_EQ(banners[0]->position(), AdPosition::Top);
    EXPECT_TRUE(banners[0]->visible());
    EXPECT_EQ(banners[1]->size(), AdSize::MediumRectangle());
    EXPECT_EQ(banners[1]->position(), AdPosition::BottomLeft);
    if (two) {
      EXPECT_EQ(banners[2]->position(), AdPosition::Bottom);
    }
    EXPECT_EQ(logContains("Banner Ad 2 Req"), two);
    ZellAdHandler::hideBanner();
    EXPECT_EQ(primary().bannerViews().size(), 1u);  // only the medium rectangle is left
    EXPECT_EQ(primaryCount(AdFormat::Banner, AdStep::Destroyed), two ? 2 : 1);
  }
}

TEST_F(AdManagerTest, TestAdsUseTheNetworksTestUnits) {
  start({}, true, {{"TestAds", true}});
  runUntil(7.4);
  const auto& units = PrimaryAdNetwork::testUnits();
  EXPECT_EQ(ads().Primary_Interstitial_Android, units.interstitial);
  EXPECT_EQ(ads().Primary_Big_Banner_Android, units.banner);
  EXPECT_EQ(ads().Primary_App_Open_ID1, units.appOpen);
  EXPECT_EQ(primary().bannerViews().front()->unit(), units.banner);
  EXPECT_TRUE(secondary().testMode());
  EXPECT_EQ(secondary().gameId(), "game-1");
}

TEST_F(AdManagerTest, TesterToolsReportThroughTheLog) {
  start();
  runUntil(0.5);
  ads().OpenAdInspector();
  ads().OpenPrivacyOptions();
  runFor(0.2);
  EXPECT_TRUE(logContains("Ad Inspector opened successfully."));
  EXPECT_TRUE(logContains("Privacy form opened successfully."));
  engine().app().setInternetReachable(false);
  ads().OpenPrivacyOptions();
  runFor(0.2);
  EXPECT_TRUE(logContains("Failed to show consent privacy form with error: "));
}

}  // namespace
}  // namespace sp
