#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sp {

// The game's analytics vocabulary over the analytics SDK of the current engine. Fire and forget:
// nothing is reported back.
class Analytics {
 public:
  Analytics() = delete;

  // Starts the analytics SDK; `val` is ignored.
  static void initialize(bool val);
  // Design event "screenName:" + screenName.
  static void LogScreen(const std::string& screenName);
  // Design event "category:name:value", value as its shortest text (1 -> "1").
  static void LogEvent(const std::string& eventCategory, const std::string& eventName, float value);
  // Progression events "LevelStart" / "LevelComplete" / "LevelFail", "LevelNO", levelNo.
  static void LogLevelStart(int levelNo);
  static void LogLevelComplete(int levelNo);
  static void LogLevelFail(int levelNo);
  // Rewarded-video ad events: ad-SDK-name field `scene`, placement `value` in decimal.
  static void rewardedVideoFailed(const std::string& scene, int value);
  static void rewardGivenToUser(const std::string& scene, int value);
  // The SDK's end-of-play call.
  static void GameOver();

  // The minutes-played event name for `minutes` of game time ("MinutesPlayed:GreaterThanFour"
  // for more than 4 up to 5), or nothing for 0 and below.
  static std::optional<std::string_view> minutesPlayedEvent(float minutes);
  // The gameplay scene's quit record: logs "min: " + minutes, then LogEvent("GamePlay", bucket, 1)
  // when there is a bucket.
  static void recordMinutesPlayed(double gameSeconds);
};

}  // namespace sp
