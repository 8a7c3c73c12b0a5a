#include "app/autopilot/mission_bot.h"

#include <fmt/format.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <array>
#include <limits>

namespace sp::autopilot {
namespace {

constexpr const char* kShootButton = "RT";
constexpr float kShootRange = 28.0f;  // inside a standing soldier's reach, inside the aim's 50
constexpr float kCloseIn = 10.0f;     // near enough to a soldier: stay and keep facing him
constexpr float kGoalRadius = 0.4f;   // deep enough inside a goal volume to set it off
constexpr float kWestEdge = -38.0f;   // the chained loads stand further west
constexpr float kEastEdge = 48.0f;    // the river starts further east
constexpr std::array<const char*, 5> kGoalTags = {"Action", "Barrel", "Finish", "Metal", "dialog"};

glm::vec3 onSafeGround(glm::vec3 point) {
  point.x = glm::clamp(point.x, kWestEdge, kEastEdge);
  return point;
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void MissionBot::aimFor(int mission, int mount) {
  mission_ = mission;
  mount_ = mount;
  mountPresses_ = 0;
  mountPressed_ = false;
}

MissionState MissionBot::decide(const std::string& scene) {
  if (scene != "GamePlay") {
    shoot(false);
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
    if (mountPresses_ < mount_ - 1 && tap("NextButton")) {
      ++mountPresses_;
      return;
    }
    if (tap("CongratulationsOkButton")) return;
    if (tap("UnlockButton")) return;
    left_ = tap("SelectButton");
  } else if (scene == "ModeSelection") {
    if (!levelsChosen_)
      levelsChosen_ = tap("LevelsButton");
    else
      left_ = tap("ContinueButton");
  } else if (scene == "LevelSelection") {
    left_ = tap(fmt::format("Mission{}", mission_));
  }
}

MissionState MissionBot::play() {
  if (view_.position("NextBtn") || view_.position("CompleteRestartButton")) {
    pilot_.release();
    shoot(false);
    return MissionState::Won;
  }
  if (view_.position("FailRestartButton") || view_.position("GameOverHomeButton")) {
    pilot_.release();
    shoot(false);
    return MissionState::Failed;
  }
  if (tap("ObjectiveOkButton") || tap("RateLaterButton")) return MissionState::Playing;
  // A vehicle to catch runs faster than the rider on foot: get in the saddle for the chase.
  // The button may stay up in the saddle, so it is pressed once a try.
  if (!mountPressed_ && !view_.tagged("dialog").empty() && tap("MountButton")) {
    mountPressed_ = true;
    return MissionState::Playing;
  }
  const auto rider = view_.riderPosition();
  if (!rider) return MissionState::Playing;

  // The nearest soldier in sight comes first; then the newest goal.
  std::optional<glm::vec3> soldier;
  float soldierDistance = std::numeric_limits<float>::max();
  for (const SeenObject& seen : view_.hostiles())
    if (const float d = flatDistance(seen.position, *rider); d < soldierDistance) {
      soldier = seen.position;
      soldierDistance = d;
    }
  std::optional<glm::vec3> goal;
  float goalDistance = std::numeric_limits<float>::max();
  for (const char* tag : kGoalTags)
    for (const SeenObject& seen : view_.tagged(tag))
      if (const float d = flatDistance(seen.position, *rider); d < goalDistance) {
        goal = seen.position;
        goalDistance = d;
      }

  if (soldier && (soldierDistance < kShootRange * 1.5f || !goal)) {
    shoot(soldierDistance < kShootRange);
    if (soldierDistance > kCloseIn) {
      pilot_.steerTo(onSafeGround(*soldier), kCloseIn);
    } else {
      // Close enough: a slow step toward him keeps the rider facing him.
      const glm::vec2 stick = stickToward(*rider, *soldier, view_.cameraHeading()) * 0.05f;
      controls_.setAxis("Horizontal", stick.x);
      controls_.setAxis("Vertical", stick.y);
    }
    return MissionState::Playing;
  }
  shoot(false);
  if (goal)
    pilot_.steerTo(onSafeGround(*goal), kGoalRadius);
  else
    pilot_.release();
  return MissionState::Playing;
}

bool MissionBot::restart() {
  mountPressed_ = false;
  return tap("FailRestartButton") || tap("GameOverHomeButton");
}

bool MissionBot::carryOn() {
  return tap("NextBtn");
}

void MissionBot::shoot(bool on) {
  if (on == shooting_) return;
  shooting_ = on;
  if (on)
    controls_.pressButton(kShootButton);
  else
    controls_.releaseButton(kShootButton);
}

}  // namespace sp::autopilot
