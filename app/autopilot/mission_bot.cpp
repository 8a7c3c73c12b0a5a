#include "app/autopilot/mission_bot.h"

#include <fmt/format.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <limits>

namespace sp::autopilot {
namespace {

constexpr float kShootRange = 28.0f;      // inside a standing soldier's reach, inside the aim's 50
constexpr float kCloseIn = 10.0f;         // near enough to a soldier: stay and keep facing him
constexpr float kGoalRadius = 0.4f;       // deep enough inside a goal volume to set it off
constexpr float kWestEdge = -38.0f;       // the chained loads stand further west
constexpr float kEastEdge = 48.0f;        // the river starts further east
constexpr float kTieWindow = 1.5f;        // soldiers or goals this much further count as as near
constexpr float kDismountWithin = 40.0f;  // a soldier this near: fight him on foot
constexpr float kMountBeyond = 60.0f;     // every soldier further: the horse may carry the rider
constexpr float kRideFrom = 25.0f;        // a goal further than this is worth the saddle
constexpr float kHorseReach = 3.5f;       // inside the 4 units the horse can be mounted from
constexpr double kMountPause = 1.0;       // game seconds between mount taps: never hammer it
constexpr double kVideoWait = 60;         // game seconds a coin video may take to pay
constexpr double kRetryWait = 20;         // game seconds before asking for a video again
constexpr int kVideoTries = 3;            // refusals in a row before videos are given up
constexpr const char* kNoVideoText = "No video";  // how the coin dialog's refusal begins
constexpr const char* kCatchZoneTag = "dialog";
constexpr std::array<const char*, 5> kGoalTags = {"Action", "Barrel", "Finish", "Metal",
                                                  kCatchZoneTag};

glm::vec3 onSafeGround(glm::vec3 point) {
  point.x = glm::clamp(point.x, kWestEdge, kEastEdge);
  return point;
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void MissionBot::aimFor(int mission, int mount, int earningMission) {
  mission_ = mission;
  mount_ = mount;
  earningMission_ = earningMission;
  mountPresses_ = 0;
  videosRefused_ = false;
  videoTapped_ = -1;
  retryAt_ = -1;
  refusals_ = 0;
  lastMountTap_ = -1e9;
}

MissionState MissionBot::decide(const std::string& scene) {
  if (scene != "GamePlay") {
    shootButton_.hold(false);
    menus(scene);
    return MissionState::Playing;
  }
  return play();
}

void MissionBot::menus(const std::string& scene) {
  if (scene != menuScene_) {
    menuScene_ = scene;
    left_ = false;
    levelsChosen_ = false;
    mountPresses_ = 0;
  }
  // Once a button that leaves the screen is pressed, wait for the next scene.
  if (left_) return;
  if (scene == "MainMenu") {
    if (tap("SkipButton") || tap("ClaimButton")) return;
    left_ = tap("PlayButton");
  } else if (scene == "VehicleSelection") {
    mountScreen();
  } else if (scene == "ModeSelection") {
    if (!levelsChosen_)
      levelsChosen_ = tap("LevelsButton");
    else
      left_ = tap("ContinueButton");
  } else if (scene == "LevelSelection") {
    left_ = tap(fmt::format("Mission{}", videosRefused_ ? earningMission_ : mission_));
  }
}

void MissionBot::mountScreen() {
  if (view_.shows("WatchVideoButton")) {
    coinDialog();
    return;
  }
  if (videoTapped_ >= 0) {  // the dialog closed after a tap on its video: the video paid
    videoTapped_ = -1;
    refusals_ = 0;
  }
  if (tap("CongratulationsOkButton")) return;
  if (mountPresses_ < mount_ - 1 && tap("NextButton")) {
    ++mountPresses_;
    return;
  }
  // No video to be had: browse on to a mount that is available (the first, after the wrap).
  if (videosRefused_) {
    if (!tap("SelectButton"))
      tap("NextButton");
    else
      left_ = true;
    return;
  }
  // After a refusal, a while later the free-coins button asks for a video again (the unlock
  // button would reopen the dialog with the refusal still in it).
  if (retryAt_ >= 0) {
    if (view_.gameTime() < retryAt_) return;
    retryAt_ = -1;
    if (tap("FreeCoinsButton")) return;
  }
  if (tap("UnlockButton")) return;
  left_ = tap("SelectButton");
}

// Coins are short: watch the offered video and wait while it plays; it pays and closes the
// dialog. A dialog that says no video can be shown, or stays open long after the tap (the video
// ended without paying), is closed, to ask again later; after a few refusals in a row the bot
// gives videos up.
void MissionBot::coinDialog() {
  const auto text = view_.text("DialogText");
  const bool refused = text && text->starts_with(kNoVideoText);
  if (!refused && videoTapped_ >= 0 && view_.gameTime() - videoTapped_ < kVideoWait) return;
  if (refused || videoTapped_ >= 0) {
    videoTapped_ = -1;
    if (++refusals_ >= kVideoTries)
      videosRefused_ = true;
    else
      retryAt_ = view_.gameTime() + kRetryWait;
    tap("CloseButton");
    return;
  }
  if (tap("WatchVideoButton")) videoTapped_ = view_.gameTime();
}

MissionState MissionBot::play() {
  if (view_.shows("NextBtn") || view_.shows("CompleteRestartButton")) {
    pilot_.release();
    shootButton_.hold(false);
    return MissionState::Won;
  }
  if (view_.shows("FailRestartButton") || view_.shows("GameOverHomeButton")) {
    pilot_.release();
    shootButton_.hold(false);
    return MissionState::Failed;
  }
  if (tap("ObjectiveOkButton") || tap("RateLaterButton")) return MissionState::Playing;
  const auto rider = view_.riderPosition();
  if (!rider) return MissionState::Playing;

  // The nearest soldier in sight comes first; then the newest goal.
  float soldierDistance = std::numeric_limits<float>::max();
  const auto soldier = pick(view_.hostiles(), *rider, soldierChoice_, soldierDistance);
  std::vector<SeenObject> goals;
  // A vehicle to catch (its catch zone) runs faster than the rider on foot.
  bool chase = false;
  for (const char* tag : kGoalTags) {
    std::vector<SeenObject> seen = view_.tagged(tag);
    if (tag == std::string_view(kCatchZoneTag)) chase = !seen.empty();
    for (SeenObject& one : seen) goals.push_back(std::move(one));
  }
  float goalDistance = std::numeric_limits<float>::max();
  const auto goal = pick(goals, *rider, goalChoice_, goalDistance);
  if (changeMount(*rider, soldier ? std::optional(soldierDistance) : std::nullopt,
                  goal ? std::optional(goalDistance) : std::nullopt, chase)) {
    pilot_.release();
    return MissionState::Playing;
  }

  if (soldier && (soldierDistance < kShootRange * 1.5f || !goal)) {
    shootButton_.hold(soldierDistance < kShootRange);
    if (soldierDistance > kCloseIn) {
      pilot_.steerFrom(*rider, onSafeGround(soldier->position), kCloseIn);
    } else {
      // Close enough: a slow step toward him keeps the rider facing him.
      const glm::vec2 stick = stickToward(*rider, soldier->position, view_.cameraHeading()) * 0.05f;
      controls_.setAxis("Horizontal", stick.x);
      controls_.setAxis("Vertical", stick.y);
    }
    return MissionState::Playing;
  }
  shootButton_.hold(false);
  if (goal)
    pilot_.steerFrom(*rider, onSafeGround(goal->position), kGoalRadius);
  else
    pilot_.release();
  return MissionState::Playing;
}

std::optional<SeenObject> MissionBot::pick(const std::vector<SeenObject>& seen,
                                           const glm::vec3& rider, std::string& last,
                                           float& distance) {
  float nearest = std::numeric_limits<float>::max();
  for (const SeenObject& one : seen) nearest = std::min(nearest, flatDistance(one.position, rider));
  const auto isCandidate = [&](const SeenObject& one) {
    return flatDistance(one.position, rider) <= nearest + kTieWindow;
  };
  std::size_t candidates = 0;
  const SeenObject* chosen = nullptr;  // the last candidate that was the last choice
  for (const SeenObject& one : seen) {
    if (!isCandidate(one)) continue;
    ++candidates;
    if (one.name == last) chosen = &one;
  }
  if (candidates == 0) {
    last.clear();
    return std::nullopt;
  }
  if (!chosen) {
    std::size_t index = 0;
    if (candidates > 1)
      index = std::uniform_int_distribution<std::size_t>(0, candidates - 1)(random_);
    for (const SeenObject& one : seen)
      if (isCandidate(one) && index-- == 0) {
        chosen = &one;
        break;
      }
  }
  last = chosen->name;
  distance = flatDistance(chosen->position, rider);
  return *chosen;
}

bool MissionBot::changeMount(const glm::vec3& rider, std::optional<float> soldierDistance,
                             std::optional<float> goalDistance, bool chase) {
  if (view_.gameTime() - lastMountTap_ < kMountPause) return false;
  const bool riding = view_.riding();
  bool wantRiding = riding;
  if (riding) {
    wantRiding = !soldierDistance || *soldierDistance >= kDismountWithin;
  } else {
    const auto horse = view_.position("Horse");
    const bool horseNear = horse && flatDistance(*horse, rider) < kHorseReach;
    const bool soldiersFar = !soldierDistance || *soldierDistance > kMountBeyond;
    wantRiding = horseNear && soldiersFar && (chase || (goalDistance && *goalDistance > kRideFrom));
  }
  if (wantRiding == riding) return false;
  const bool tapped = tap(riding ? "DismountButton" : "MountButton");
  if (tapped) lastMountTap_ = view_.gameTime();
  return tapped;
}

bool MissionBot::restart() {
  lastMountTap_ = -1e9;
  return tap("FailRestartButton") || tap("GameOverHomeButton");
}

bool MissionBot::carryOn() {
  return tap("NextBtn");
}

bool MissionBot::toMounts() {
  return tap("CompleteMountsButton");
}

}  // namespace sp::autopilot
