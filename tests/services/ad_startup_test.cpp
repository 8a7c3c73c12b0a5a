#include <gtest/gtest.h>
#include <ostream>

#include <string>

#include "platform/engine/log.h"
#include "services/ad_manager_fixture.h"
#include "services/zell_ad_handler.h"

namespace sp {
namespace {

using test::AdManagerTest;

// One frame of 1/60 s, and the simulated networks' default delay for a start, consent or load.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kLatency = 0.05;
constexpr double kStart = 0.1;  // the primary network's start

struct StartUpCase {
  const char* name;
  bool online;
  bool settledEarlier;  // consent answered in an earlier run
  AdManagerTest::Faults faults;
  double mainMenuAt;  // real seconds from the first frame, within two frames
  int appOpenShows;   // app-open ads shown before the main menu opened
  int primaryStarts;  // primary start attempts by then
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const StartUpCase& c, std::ostream* out) {
  *out << c.name;
}

class StartUpTimeLine : public AdManagerTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpTimeLine, ReachesTheMainMenu) {
  const StartUpCase& c = GetParam();
  if (c.settledEarlier) settleConsentEarlier();
  start(c.faults, c.online);
  const double openedAt = runToMainMenu();
  ASSERT_GT(openedAt, 0) << "the main menu never opened";
  // The loading screen counts from its first frame (at 1/60 s).
  EXPECT_NEAR(openedAt - kFrame, c.mainMenuAt, 2 * kFrame);
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::Shown), c.appOpenShows);
  EXPECT_EQ(primary().starts(), c.primaryStarts);
}

const auto consentError = [](AdSimulation& s) { s.consentError = true; };
const StartUpCase kStartUps[] = {
    // consent gathered, then the primary start: the report comes after two delays
    {"ConsentGatheredNow", true, false, {}, 10 + kLatency + kStart, 1, 1},
    // the primary start begins on the first frame, beside the consent gathering
    {"ConsentSettledEarlier", true, true, {}, 10 + kStart, 1, 1},
    {"NoNetwork", false, false, {}, 10, 0, 1},
    // the delayed start at 5 s succeeds, but the first report's change of scene wins
    {"ConsentError", true, false, consentError, 10 + kLatency, 0, 1},
    // the primary start on the first frame succeeds, but the consent error still means no ad
    {"ConsentSettledEarlierThenAnError", true, true, consentError, 10 + kLatency, 0, 1},
    {"PrimaryStartFailsOnce", true, false, [](AdSimulation& s) { s.primaryInitFailures = 1; },
     15 + kLatency + 2 * kStart, 1, 2},
    // no report ever comes: the loading screen goes on by itself after 10 s, then 10 s more
    {"PrimaryStartFailsAlways", true, false, [](AdSimulation& s) { s.primaryInitFails = true; }, 20,
     0, 4},
    // a consent error and a failed start at the same moment: one attempt, 5 s later
    {"TwoReasonsForTheDelayedStart", true, true,
     [](AdSimulation& s) {
       s.consentError = true;
       s.primaryInitFailures = 1;
     },
     10 + kLatency, 0, 2},
};

INSTANTIATE_TEST_SUITE_P(Paths, StartUpTimeLine, ::testing::ValuesIn(kStartUps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, TwoReasonsTogetherStartOneAttemptFiveSecondsLater) {
  settleConsentEarlier();
  start([](AdSimulation& s) {
    s.consentError = true;
    s.primaryInitFails = true;
  });
  runUntil(kFrame + kLatency + 5 - 2 * kFrame);
  EXPECT_EQ(primary().starts(), 1);
  EXPECT_TRUE(ads().initializedCalled);
  runFor(4 * kFrame);
  EXPECT_EQ(primary().starts(), 2);
}

TEST_F(AdManagerTest, SettledConsentStartsOnceAndStillGathersConsent) {
  settleConsentEarlier();
  start();
  engine().runFrame();
  EXPECT_EQ(primary().starts(), 1);
  EXPECT_EQ(AdCalls::_isInitialized, false);
  runFor(0.5);
  EXPECT_EQ(primary().starts(), 1);
  EXPECT_EQ(engine().findObjectOfType<ConsentController>(true)->gatherRequests(), 1);
  EXPECT_EQ(AdCalls::_isInitialized, true);
  EXPECT_EQ(secondary().initializeCalls(), 1);
  EXPECT_EQ(primary().requestConfiguration().testDeviceIds,
            (std::vector<std::string>{"SIMULATOR", ""}));
  EXPECT_TRUE(primary().raiseEventsOnMainThread());
}

TEST_F(AdManagerTest, NoNetworkAsksForNoConsentAndNoAds) {
  start({}, false);
  ASSERT_GT(runToMainMenu(), 0);
  EXPECT_EQ(engine().findObjectOfType<ConsentController>(true)->gatherRequests(), 0);
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::LoadRequested), 0);
  EXPECT_TRUE(primary().requestConfiguration().testDeviceIds.empty());
  // The retries go on every 5 s; once the device is online again the network starts.
  engine().app().setInternetReachable(true);
  runFor(5.2);
  EXPECT_TRUE(primary().started());
  runFor(0.2);
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::Loaded), 1);
}

TEST_F(AdManagerTest, PostStartStepLoadsRewardedAndAppOpenThenTheRestSevenSecondsLater) {
  start();
  runUntil(0.2);
  EXPECT_EQ(primaryCount(AdFormat::Rewarded, AdStep::LoadRequested), 1);
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::LoadRequested), 1);
  EXPECT_EQ(primaryCount(AdFormat::Interstitial, AdStep::LoadRequested), 0);
  EXPECT_EQ(secondaryCount(AdFormat::Rewarded, AdStep::Loaded), 1);
  EXPECT_EQ(secondaryCount(AdFormat::Interstitial, AdStep::Loaded), 1);
  runUntil(7.1);
  EXPECT_EQ(primaryCount(AdFormat::Interstitial, AdStep::LoadRequested), 0);
  runUntil(7.2);
  EXPECT_EQ(primaryCount(AdFormat::Interstitial, AdStep::LoadRequested), 1);
  EXPECT_EQ(primaryCount(AdFormat::Banner, AdStep::LoadRequested), 1);
  EXPECT_EQ(primaryCount(AdFormat::MediumRectangle, AdStep::LoadRequested), 1);
}

TEST_F(AdManagerTest, RemainingAdsWaitWhileTheGameIsFrozen) {
  start();
  runUntil(0.2);
  engine().setTimeScale(0);
  runUntil(9);
  EXPECT_EQ(primaryCount(AdFormat::Interstitial, AdStep::LoadRequested), 0);
  engine().setTimeScale(1);
  runFor(7);
  EXPECT_EQ(primaryCount(AdFormat::Interstitial, AdStep::LoadRequested), 1);
}

// ---- the app-open ad at the loading screen's 8-second mark

TEST_F(AdManagerTest, LoadedAppOpenAdShowsAtEightSeconds) {
  start();
  runUntil(8);
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::Shown), 0);
  runUntil(8.3);
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::Shown), 1);
  EXPECT_TRUE(logContains("Showing app open ad."));
  // It closes after 5 s, over the main menu, and the next one is loaded.
  ASSERT_GT(runToMainMenu(), 0);
  runUntil(13.4);
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::Closed), 1);
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::LoadRequested), 2);
}

const std::string kAppOpenLoaded = "App open ad loaded with response : ";

std::string lastAppOpenResponse() {
  std::string response;
  for (const auto& line : logLines())
    if (line.text.starts_with(kAppOpenLoaded)) response = line.text.substr(kAppOpenLoaded.size());
  return response;
}

TEST_F(AdManagerTest, AppOpenAdStillLoadingAtEightSecondsLoadsAgainAndKeepsTheLater) {
  start([](AdSimulation& s) {
    s.primary.loadSeconds[static_cast<std::size_t>(AdFormat::AppOpen)] = 9;
  });
  runUntil(8.3);
  EXPECT_TRUE(logContains("App open ad is not ready yet."));
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::LoadRequested), 2);
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::Shown), 0);
  runUntil(20);
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::Loaded), 2);
  ASSERT_TRUE(ads().appOpenAd);
  EXPECT_EQ(ads().appOpenAd->GetResponseInfo(), lastAppOpenResponse());
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::Shown), 0);
}

TEST_F(AdManagerTest, AppOpenAdFailingToOpenIsLoggedAndNotReloaded) {
  start([](AdSimulation& s) {
    s.primary.showFails[static_cast<std::size_t>(AdFormat::AppOpen)] = true;
  });
  ASSERT_GT(runToMainMenu(), 0);
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::ShowFailed), 1);
  EXPECT_TRUE(logContains("App open ad failed to open full screen content with error : "));
  EXPECT_EQ(primaryCount(AdFormat::AppOpen, AdStep::LoadRequested), 1);
  EXPECT_FALSE(ads().IsAppOpenAdAvailable());
}

TEST_F(AdManagerTest, ASecondAdManagerRemovesItselfAndReportsAreSkippedAfterTheLoadingScene) {
  start();
  AdCalls* first = &ads();
  ASSERT_GT(runToMainMenu(), 0);
  EXPECT_EQ(&ads(), first);    // it survived the scene load
  engine().loadScene("Boot");  // not a file of the test assets: the ad manager stays
  engine().runFrame();
  ASSERT_TRUE(engine().loadSceneFromJson(
      nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Again", "components": [
        {"type": "AdCalls"}]}]})"),
      "Again", "scenes/Again.json"));
  engine().runFrame();
  EXPECT_EQ(&ads(), first);
  EXPECT_EQ(engine().findObjectsOfType<AdCalls>(true).size(), 1u);
  // The facade reaches the one that is left.
  ZellAdHandler::hideMREC();
  ads().ShowAppOpenAd();  // no loading screen anywhere: nothing to notify, nothing breaks
}

}  // namespace
}  // namespace sp
