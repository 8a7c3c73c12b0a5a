/*
 * Turns the game's calls into records for the current engine's AnalyticsRecorder. The event
 * methods build an event id, or pick a status or ad action, and pass it through design(),
 * progression() or rewarded(), which fetch the recorder anew for each call. initialize() and
 * GameOver() ask for it directly. No state is kept here, so a call made while no engine runs is
 * lost rather than queued.
 */
#include "services/analytics.h"

#include <array>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/format.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/sdk/analytics_recorder.h"

namespace sp {
namespace {

// Callers must test the result for null. The recorder belongs to the engine, so they use the
// pointer at once and do not store it.
AnalyticsRecorder* recorder() {
  Engine* engine = Engine::current();
  if (!engine) {
    logError("Analytics: no engine is running; the record is dropped");
    return nullptr;
  }
  return &engine->system<AnalyticsRecorder>();
}

void design(const std::string& eventId) {
  if (auto* r = recorder()) r->designEvent(eventId);
}

void progression(ProgressionStatus status, const char* name, int levelNo) {
  if (auto* r = recorder()) r->progressionEvent(status, name, "LevelNO", levelNo);
}

void rewarded(AdAction action, const std::string& scene, int value) {
  if (auto* r = recorder()) r->adEvent(action, AdType::RewardedVideo, scene, std::to_string(value));
}

}  // namespace

void Analytics::initialize(bool /*val*/) {
  if (auto* r = recorder()) r->initialize();
}

void Analytics::LogScreen(const std::string& screenName) {
  design("screenName:" + screenName);
}

void Analytics::LogEvent(const std::string& eventCategory, const std::string& eventName,
                         float value) {
  design(eventCategory + ":" + eventName + ":" + formatShortest(value));
}

void Analytics::LogLevelStart(int levelNo) {
  progression(ProgressionStatus::Start, "LevelStart", levelNo);
}

void Analytics::LogLevelComplete(int levelNo) {
  progression(ProgressionStatus::Complete, "LevelComplete", levelNo);
}

void Analytics::LogLevelFail(int levelNo) {
  progression(ProgressionStatus::Fail, "LevelFail", levelNo);
}

void Analytics::rewardedVideoFailed(const std::string& scene, int value) {
  rewarded(AdAction::FailedShow, scene, value);
}

void Analytics::rewardGivenToUser(const std::string& scene, int value) {
  rewarded(AdAction::RewardReceived, scene, value);
}

void Analytics::GameOver() {
  if (auto* r = recorder()) r->endOfPlay();
}

std::optional<std::string_view> Analytics::minutesPlayedEvent(float minutes) {
  // Thresholds run from high to low and the test is strict, so the first match is the tightest
  // one: 4.5 fails "above 5" and gives GreaterThanFour, and so does exactly 5. In ascending order
  // every positive value would stop at GreaterThanZero. The returned view points at a string
  // literal, so it stays valid.
  static constexpr std::array<std::pair<float, std::string_view>, 6> kBuckets{{
      {5, "MinutesPlayed:GreaterThanFive"},
      {4, "MinutesPlayed:GreaterThanFour"},
      {3, "MinutesPlayed:GreaterThanThree"},
      {2, "MinutesPlayed:GreaterThanTwo"},
      {1, "MinutesPlayed:GreaterThanOne"},
      {0, "MinutesPlayed:GreaterThanZero"},
  }};
  for (const auto& [above, name] : kBuckets)
    if (minutes > above) return name;
  // Zero, negative and NaN minutes match no bucket.
  return std::nullopt;
}

void Analytics::recordMinutesPlayed(double gameSeconds) {
  // 270 seconds give 4.5 minutes and the design event "GamePlay:MinutesPlayed:GreaterThanFour:1";
  // 0 seconds give the log line but no event.
  const float minutes = static_cast<float>(gameSeconds) / 60.0f;
  logInfo("min: {}", formatShortest(minutes));
  if (const auto name = minutesPlayedEvent(minutes)) LogEvent("GamePlay", std::string(*name), 1);
}

namespace {

const StaticRegister reg("Analytics", [](StaticBuilder& s) {
  s.op("initialize", &Analytics::initialize)
      .op("LogScreen", &Analytics::LogScreen)
      .op("LogEvent", &Analytics::LogEvent)
      .op("LogLevelStart", &Analytics::LogLevelStart)
      .op("LogLevelComplete", &Analytics::LogLevelComplete)
      .op("LogLevelFail", &Analytics::LogLevelFail)
      .op("rewardedVideoFailed", &Analytics::rewardedVideoFailed)
      .op("rewardGivenToUser", &Analytics::rewardGivenToUser)
      .op("GameOver", &Analytics::GameOver);
});

}  // namespace
}  // namespace sp
