#include <gtest/gtest.h>

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/sdk/analytics_controller.h"
#include "platform/sdk/analytics_recorder.h"
#include "platform/sdk/secondary_ad_network.h"
#include "services/fresh_process.h"
#include "state/game_constants.h"
#include "state/loading.h"
#include "state/privacy_policy.h"

namespace sp {
namespace {

// ---- the loading screen on its own (no ad manager reports to it)

class LoadingTest : public test::FreshProcessTest {
 protected:
  Loading& loading() { return *engine().findObjectOfType<Loading>(); }
  void open() {
    ASSERT_TRUE(load(R"({"objects": [{"id": 1, "name": "Loading",
                                      "components": [{"type": "Loading"}]}]})",
                     "Boot"));
    engine().runFrame();  // its first frame, at 1/60 s
  }
  double mainMenuAt(double limit = 40) {
    while (engine().activeSceneName() != "MainMenu" && engine().time().realTime < limit)
      engine().runFrame();
    return engine().activeSceneName() == "MainMenu" ? engine().time().realTime : -1;
  }
};

TEST_F(LoadingTest, StartOpenAdAsksForTheAdAtEightAndLeavesAtTen) {
  open();
  loading().StartOpenAd();
  EXPECT_EQ(engine().pendingInvokes(loading(), "ShowOpenAd"), 1);
  engine().runSeconds(8.05);
  EXPECT_EQ(engine().pendingInvokes(loading(), "ShowOpenAd"), 0);
  EXPECT_NEAR(mainMenuAt(), 10 + 2.0 / 60, 1.5 / 60);
}

TEST_F(LoadingTest, WithoutAnyReportItGoesOnByItselfAndLaterReportsChangeNothing) {
  open();
  engine().runSeconds(10.05);
  EXPECT_TRUE(logContains("no word from the ad manager after 10 s"));
  EXPECT_EQ(engine().pendingInvokes(loading(), "ChangeScene"), 1);
  loading().StartOpenAd();  // the ad manager's start completes late
  EXPECT_EQ(engine().pendingInvokes(loading(), "ShowOpenAd"), 0);
  EXPECT_EQ(engine().pendingInvokes(loading(), "ChangeScene"), 1);
  EXPECT_NEAR(mainMenuAt(), 20 + 2.0 / 60, 1.5 / 60);
}

TEST_F(LoadingTest, AReportInTimeStopsItGoingOnByItself) {
  open();
  engine().runSeconds(9.9);
  loading().StartWithoutOpenAd();
  engine().runSeconds(0.5);
  EXPECT_FALSE(logContains("no word from the ad manager"));
  EXPECT_NEAR(mainMenuAt(), 19.9 + 2.0 / 60, 1.5 / 60);
}

TEST_F(LoadingTest, TheFirstChangeOfSceneWinsWhenBothReportsCome) {
  open();
  loading().StartWithoutOpenAd();
  engine().runSeconds(3);
  loading().StartOpenAd();  // its app-open ad would come at 11 s, after the scene has changed
  EXPECT_NEAR(mainMenuAt(), 10 + 2.0 / 60, 1.5 / 60);
  engine().runSeconds(5);
  EXPECT_EQ(engine().activeSceneName(), "MainMenu");
}

TEST_F(LoadingTest, ItsWaitCountsRealTimeAndItsDelaysGameTime) {
  open();
  engine().setTimeScale(0);
  engine().runSeconds(10.05);
  EXPECT_TRUE(logContains("no word from the ad manager"));
  engine().runSeconds(30);
  EXPECT_EQ(engine().activeSceneName(), "Boot");  // the delayed change waits for time to run
  engine().setTimeScale(1);
  EXPECT_GT(mainMenuAt(60), 0);
}

// ---- the privacy component on a small scene of its own

class PrivacyTest : public test::EngineTest {
 protected:
  void open() {
    engine().loadScene("PrivacyTest");
    engine().runFrame();
  }
  PrivacyPolicy& privacy() { return *engine().findObjectOfType<PrivacyPolicy>(); }
  bool panelShown() { return engine().findObject("PrivacyPanel", true)->activeSelf(); }
  void press(const char* name) {
    ASSERT_EQ(engine().findObject(name)->getComponent<Button>()->click(), "");
  }
  KeyValueStore& store() { return engine().store(); }
  SecondaryAdNetwork& secondary() { return engine().system<SecondaryAdNetwork>(); }
  std::size_t controllers() { return engine().findObjectsOfType<AnalyticsController>(true).size(); }
};

TEST_F(PrivacyTest, OpeningAcceptsThePolicyAndStartsTheSdksOnce) {
  open();
  EXPECT_TRUE(GameConstants::policyPanelOn);
  EXPECT_EQ(store().getInt("ConsentSet", -1), 1);
  EXPECT_EQ(store().getInt("privacy", -1), 1);
  EXPECT_EQ(secondary().metaDataValue("gdpr", "consent"), true);
  EXPECT_TRUE(engine().system<AnalyticsRecorder>().initialized());
  EXPECT_EQ(controllers(), 1u);
  EXPECT_FALSE(panelShown());

  // Opened again in the same process: the keys again, no second start, one controller object.
  open();
  EXPECT_EQ(secondary().metaDataSent().size(), 1u);
  EXPECT_EQ(controllers(), 1u);
}

TEST_F(PrivacyTest, TheToggleGuardsTheBackKeyAndDecliningKeepsItOff) {
  open();
  press("PrivacyButton");
  EXPECT_TRUE(panelShown());
  EXPECT_TRUE(logContains("Screen Enabled"));
  EXPECT_FALSE(GameConstants::policyPanelOn);
  press("DeclineButton");
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(logContains("Screen Disabled"));
  EXPECT_EQ(store().getInt("ConsentSet", -1), 0);
  EXPECT_EQ(store().getInt("privacy", -1), 1);  // not touched by a decline
  EXPECT_FALSE(GameConstants::policyPanelOn);
  press("PrivacyButton");
  press("CloseButton");
  EXPECT_TRUE(GameConstants::policyPanelOn);
  press("PrivacyButton");
  press("WebsiteButton");
  ASSERT_EQ(engine().app().openedUrls().size(), 1u);
  EXPECT_EQ(engine().app().openedUrls()[0], "https://example.org/privacy");
}

// The three consent cases: accepted (above), declined in an earlier run, declined now.
TEST_F(PrivacyTest, ADeclineFromAnEarlierRunIsHonouredWhenTheSceneOpens) {
  store().setInt("ConsentSet", 0);
  store().setInt("privacy", 1);
  open();
  EXPECT_EQ(store().getInt("ConsentSet", -1), 0);
  EXPECT_EQ(secondary().metaDataValue("gdpr", "consent"), false);
  EXPECT_TRUE(engine().system<AnalyticsRecorder>().initialized());
  EXPECT_TRUE(GameConstants::policyPanelOn);  // the back key works as after an acceptance
  EXPECT_FALSE(panelShown());
  // Accepting later reaches the secondary network at once, though the SDKs have started.
  press("PrivacyButton");
  press("AcceptButton");
  EXPECT_EQ(store().getInt("ConsentSet", -1), 1);
  EXPECT_EQ(secondary().metaDataValue("gdpr", "consent"), true);
}

TEST_F(PrivacyTest, ADeclineAfterTheSdksStartedReachesTheSecondaryNetworkAtOnce) {
  open();
  press("PrivacyButton");
  press("DeclineButton");
  EXPECT_EQ(secondary().metaDataValue("gdpr", "consent"), false);
  EXPECT_EQ(secondary().metaDataSent().size(), 2u);
  press("PrivacyButton");
  press("DeclineButton");  // the network holds that answer already
  EXPECT_EQ(secondary().metaDataSent().size(), 2u);
  // Opening the scene again keeps the decline.
  open();
  EXPECT_EQ(store().getInt("ConsentSet", -1), 0);
  EXPECT_EQ(secondary().metaDataValue("gdpr", "consent"), false);
}

}  // namespace
}  // namespace sp
