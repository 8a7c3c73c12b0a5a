/*
 * Drives the Analytics calls and checks what each leaves in the engine's AnalyticsRecorder: design
 * event ids, progression records, ad records and the end-of-play record. The fixture gives every
 * test a new engine, but inside a test the records pile up. A test that counts them therefore
 * counts from its own start or clears them first. The last test makes the same calls by name
 * through the Registry and expects the same records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "services/analytics.h"
#include "services/fresh_process.h"
#include "state/game_constants.h"

namespace sp {
namespace {

using AnalyticsTest = test::FreshProcessTest;

TEST_F(AnalyticsTest, DesignEventIdentifiers) {
  // The std::function lets one table mix LogEvent with whole and fractional values and LogScreen.
  // The ids show the number format: 0.5f ends in "0.5", 2500 in "2500" with no decimal point.
  struct Case {
    std::function<void()> call;
    const char* id;
  };
  const Case cases[] = {
      {[] { Analytics::LogEvent("RewardedVideo", "skipLevel", 1); }, "RewardedVideo:skipLevel:1"},
      {[] { Analytics::LogEvent("GameExitted", "GamePlay", 1); }, "GameExitted:GamePlay:1"},
      {[] { Analytics::LogEvent("Shop", "coins", 0.5f); }, "Shop:coins:0.5"},
      {[] { Analytics::LogEvent("Shop", "coins", 2500); }, "Shop:coins:2500"},
      {[] { Analytics::LogScreen("MainMenu"); }, "screenName:MainMenu"},
  };
  for (const auto& c : cases) {
    c.call();
    // back() needs at least one record, so an empty recorder must end the test here.
    ASSERT_FALSE(recorder().records().empty());
    EXPECT_EQ(recorder().records().back().eventId, c.id);
  }
  // The loop compares just the newest record, so a call that logged twice would pass it. Five
  // cases must leave five records.
  EXPECT_EQ(recorder().records().size(), std::size(cases));
}

TEST_F(AnalyticsTest, LevelProgressionRecords) {
  GameConstants::activeLevel = 5;
  Analytics::LogLevelStart(GameConstants::activeLevel);
  Analytics::LogLevelFail(GameConstants::activeLevel);
  // Completion is recorded after the controller has advanced to the next level.
  ++GameConstants::activeLevel;
  // activeLevel is 6 by now, and 6 - 1 names the level that was finished. The last check fails if
  // the new level is recorded instead.
  Analytics::LogLevelComplete(GameConstants::activeLevel - 1);

  EXPECT_TRUE(recorder().hasProgression(ProgressionStatus::Start, "LevelStart", "LevelNO", 5));
  EXPECT_TRUE(recorder().hasProgression(ProgressionStatus::Fail, "LevelFail", "LevelNO", 5));
  EXPECT_TRUE(
      recorder().hasProgression(ProgressionStatus::Complete, "LevelComplete", "LevelNO", 5));
  EXPECT_FALSE(
      recorder().hasProgression(ProgressionStatus::Complete, "LevelComplete", "LevelNO", 6));
}

TEST_F(AnalyticsTest, RewardedAdEventsAndEndOfPlay) {
  Analytics::rewardedVideoFailed("GamePlay", 2);
  Analytics::rewardGivenToUser("LevelSelection", 1);
  Analytics::GameOver();
  const auto& r = recorder().records();
  // The indexing below needs all three records, hence ASSERT.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, AnalyticsRecord::Kind::Ad);
  EXPECT_EQ(r[0].adAction, AdAction::FailedShow);
  EXPECT_EQ(r[0].adType, AdType::RewardedVideo);
  EXPECT_EQ(r[0].adSdkName, "GamePlay");
  EXPECT_EQ(r[0].adPlacement, "2");
  EXPECT_EQ(r[1].adAction, AdAction::RewardReceived);
  EXPECT_EQ(r[1].adSdkName, "LevelSelection");
  EXPECT_EQ(r[1].adPlacement, "1");
  EXPECT_EQ(r[2].kind, AnalyticsRecord::Kind::EndOfPlay);
}

TEST_F(AnalyticsTest, MinutesPlayedBucketsAreStrict) {
  struct Case {
    double seconds;
    const char* bucket;  // nullptr: no event
  };
  // A bucket is entered just above its minute: 60 s is not greater than one minute and stays in
  // GreaterThanZero, while 61 s moves on. Likewise 300 s gives GreaterThanFour and 300.5 s
  // GreaterThanFive, which has no upper end.
  const Case cases[] = {
      {0, nullptr},
      {0.5, "GreaterThanZero"},
      {60, "GreaterThanZero"},
      {61, "GreaterThanOne"},
      {120, "GreaterThanOne"},
      {180, "GreaterThanTwo"},
      {240, "GreaterThanThree"},
      {300, "GreaterThanFour"},
      {300.5, "GreaterThanFive"},
      {7200, "GreaterThanFive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Without this the size check below would count the earlier cases too.
    recorder().clearRecords();
    Analytics::recordMinutesPlayed(c.seconds);
    if (!c.bucket) {
      EXPECT_TRUE(recorder().records().empty());
      continue;
    }
    ASSERT_EQ(recorder().records().size(), 1u);
    EXPECT_EQ(recorder().records()[0].eventId,
              std::string("GamePlay:MinutesPlayed:") + c.bucket + ":1");
  }
  EXPECT_TRUE(logContains("min: 5"));
  // A negative time gives no event, just as zero does.
  EXPECT_FALSE(Analytics::minutesPlayedEvent(-1));
}

TEST_F(AnalyticsTest, InitializeStartsTheRecorderWhateverTheArgument) {
  // Shows that the fixture has not started the recorder, so the change below comes from
  // initialize().
  EXPECT_FALSE(recorder().initialized());
  Analytics::initialize(false);
  EXPECT_TRUE(recorder().initialized());
}

TEST_F(AnalyticsTest, OperationsReachableByName) {
  const TypeDesc* type = Registry::instance().find("Analytics");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(callOp(*type, nullptr, "LogLevelStart", Value(3)), "");
  EXPECT_EQ(callOp(*type, nullptr, "LogScreen", Value("Garage")), "");
  EXPECT_EQ(callOp(*type, nullptr, "initialize", Value(false)), "");
  EXPECT_TRUE(recorder().hasProgression(ProgressionStatus::Start, "LevelStart", "LevelNO", 3));
  EXPECT_TRUE(recorder().hasDesignEvent("screenName:Garage"));
  EXPECT_TRUE(recorder().initialized());
}

}  // namespace
}  // namespace sp
