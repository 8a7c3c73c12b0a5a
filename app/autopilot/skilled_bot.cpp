/*
 * Plays a mission one step at a time from what the screen shows, with a person's delays and
 * errors. Each play call deals first with end screens and prompts, then chooses an aim, waits
 * until it is noticed, and only then mounts, shoots or steers. An early return mostly leaves the
 * stick and the shoot button as they were, so the earlier action goes on. The timers all use the
 * screen's wall clock, and reset clears what must not carry over into the next mission.
 */
#include "app/autopilot/skilled_bot.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/autopilot/steering.h"

namespace sp::autopilot {
namespace {

constexpr float kShootRange = 28.0f;
constexpr float kCloseIn = 10.0f;
constexpr float kGoalRadius = 0.4f;
constexpr float kWestEdge = -38.0f;
constexpr float kEastEdge = 48.0f;
// The gap between these two keeps the bot from mounting and dismounting in turn: with a soldier 50
// away, a rider stays mounted and a walker stays on foot.
constexpr float kDismountWithin = 40.0f;
constexpr float kMountBeyond = 60.0f;
constexpr float kRideFrom = 25.0f;
constexpr float kHorseReach = 3.5f;
constexpr double kMountPause = 1.0;
constexpr double kWobblePeriod = 0.5;  // seconds between changes of the stick's wobble
constexpr double kTurnBackFor = 3.0;   // seconds of looking back after an unseen hit
constexpr float kSearchStep = 20.0f;   // how far ahead a search or an arrow leads the eye

// Limits only x, so a target at x = 60 is steered for at 48 with z and height unchanged.
glm::vec3 onSafeGround(glm::vec3 point) {
  point.x = glm::clamp(point.x, kWestEdge, kEastEdge);
  return point;
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The result points into `seen`, so the vector must outlive it. Null when empty; on equal
// distances the earlier entry wins.
const SeenObject* nearest(const std::vector<SeenObject>& seen, const glm::vec3& rider) {
  const SeenObject* best = nullptr;
  float distance = std::numeric_limits<float>::max();
  for (const SeenObject& one : seen)
    if (const float d = flatDistance(one.position, rider); d < distance) {
      distance = d;
      best = &one;
    }
  return best;
}

glm::vec2 turned(const glm::vec2& v, double angle) {
  const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// The -1 values mean "none yet", and the -1e9 times lie so far back that no pause or look back is
// still running.
void SkilledBot::reset() {
  actedKey_.clear();
  pendingKey_.clear();
  promptSince_ = -1;
  hesitateUntil_ = -1;
  lastMountTap_ = -1e9;
  lastHealth_ = -1;
  hitAt_ = -1e9;
}

MissionState SkilledBot::play() {
  if (screen_.buttonShows("NextBtn") || screen_.buttonShows("CompleteRestartButton") ||
      screen_.buttonShows("FailRestartButton") || screen_.buttonShows("GameOverHomeButton")) {
    setStick(controls_, {0, 0});
    shootButton_.hold(false);
    const bool won = screen_.buttonShows("NextBtn") || screen_.buttonShows("CompleteRestartButton");
    reset();
    return won ? MissionState::Won : MissionState::Failed;
  }
  // Health is not read while a prompt is up, so damage taken meanwhile counts as a hit on the
  // first step afterwards.
  if (handlePrompt()) return MissionState::Playing;
  const auto rider = screen_.riderPosition();
  if (!rider) return MissionState::Playing;
  const double now = screen_.clock();
  const int health = screen_.health();
  // The first reading after a reset has nothing to compare with and is no hit.
  if (lastHealth_ >= 0 && health < lastHealth_) hitAt_ = now;
  lastHealth_ = health;

  const Aim aim = choose(*rider);
  if (!noticed(aim)) return MissionState::Playing;  // still doing what it did before
  // Checked after noticed, so the reaction to a new aim runs during the hesitation and is not
  // added to it.
  if (now < hesitateUntil_) {
    setStick(controls_, {0, 0});
    shootButton_.hold(false);
    return MissionState::Playing;
  }
  if (changeMount(*rider, aim)) {
    setStick(controls_, {0, 0});
    return MissionState::Playing;
  }
  if (aim.soldier) {
    const float distance = flatDistance(*aim.point, *rider);
    shootButton_.hold(distance < kShootRange);
    // The error drawn on engaging fades exponentially: at a recovery time of 1.2 s, 12 degrees are
    // about 4.4 after 1.2 s. The floor of 0.01 prevents a division by zero for an all-zero
    // profile.
    const double error = aimError_ * std::exp(-(now - aimSince_) /
                                              std::max(draws_.profile().aimRecoverySeconds, 0.01));
    if (distance > kCloseIn) {
      steer(*rider, onSafeGround(*aim.point), kCloseIn, error);
    } else {
      // Close enough: a twentieth of the push toward the soldier's own position, with the aim
      // error but no wobble.
      const glm::vec2 stick = stickToward(*rider, *aim.point, screen_.cameraHeading());
      setStick(controls_, turned(stick, error) * 0.05f);
    }
    return MissionState::Playing;
  }
  shootButton_.hold(false);
  if (aim.point) steer(*rider, onSafeGround(*aim.point), kGoalRadius, 0);
  return MissionState::Playing;
}

// Picks by priority: soldier, vehicle, beacon, arrow, then looking back or searching. The key
// identifies the choice between steps; a changed key is what makes noticed start a new reaction.
SkilledBot::Aim SkilledBot::choose(const glm::vec3& rider) const {
  const auto soldiers = screen_.soldiers();
  if (const SeenObject* soldier = nearest(soldiers, rider)) {
    const auto goals = screen_.vehicles().empty() ? screen_.beacons() : screen_.vehicles();
    const SeenObject* goal = nearest(goals, rider);
    const float distance = flatDistance(soldier->position, rider);
    // A soldier comes first within 42 (28 * 1.5), or at any seen distance when there is no vehicle
    // or beacon to head for. One 50 away is passed over for a beacon.
    if (distance < kShootRange * 1.5f || !goal)
      return {"soldier " + soldier->name, soldier->position, true};
  }
  const auto vehicles = screen_.vehicles();
  if (const SeenObject* vehicle = nearest(vehicles, rider))
    return {"vehicle " + vehicle->name, vehicle->position, false};
  const auto beacons = screen_.beacons();
  if (const SeenObject* beacon = nearest(beacons, rider))
    return {"beacon " + beacon->name, beacon->position, false};
  const glm::vec2 ahead{screen_.cameraHeading().x, screen_.cameraHeading().z};
  // The arrow's y is the world's z. The point is set anew from the rider on each call, so it keeps
  // moving ahead and is not a place to arrive at.
  if (const auto arrow = screen_.arrowDirection())
    return {"arrow", rider + glm::vec3(arrow->x, 0, arrow->y) * kSearchStep, false};
  // Hit by someone out of sight: look back; otherwise ride on ahead.
  const bool hit = screen_.clock() - hitAt_ < kTurnBackFor;
  const glm::vec2 way = hit ? -ahead : ahead;
  return {hit ? "look back" : "search", rider + glm::vec3(way.x, 0, way.y) * kSearchStep, false};
}

// Returns true once the bot may act on `aim`. The delay is drawn once per new pending key. Going
// back to the acted aim keeps the pending one, so a target that flickers in and out retains its
// first start time.
bool SkilledBot::noticed(const Aim& aim) {
  if (aim.key == actedKey_) return true;
  const double now = screen_.clock();
  if (aim.key != pendingKey_) {
    pendingKey_ = aim.key;
    pendingSince_ = now;
    pendingDelay_ = draws_.reaction();
  }
  if (now - pendingSince_ < pendingDelay_) return false;
  actedKey_ = aim.key;
  if (aim.soldier) {
    aimError_ = draws_.aimErrorRadians();
    aimSince_ = now;
  }
  return true;
}

bool SkilledBot::handlePrompt() {
  const char* prompt = screen_.buttonShows("ObjectiveOkButton") ? "ObjectiveOkButton"
                       : screen_.buttonShows("RateLaterButton") ? "RateLaterButton"
                                                                : nullptr;
  if (!prompt) {
    promptSince_ = -1;
    return false;
  }
  const double now = screen_.clock();
  // The delay is drawn once, when the prompt is first seen; drawing it on each step would keep
  // changing the deadline.
  if (promptSince_ < 0) {
    setStick(controls_, {0, 0});
    shootButton_.hold(false);
    promptSince_ = now;
    promptDelay_ =
        draws_.reaction() + (draws_.missesPrompt() ? draws_.profile().missedPromptSeconds : 0);
  }
  // A failed tap leaves promptSince_ set, so the next step tries again without a new delay.
  if (now - promptSince_ >= promptDelay_ && tap(prompt)) {
    promptSince_ = -1;
    // A new objective: read it, then set off.
    hesitateUntil_ = now + draws_.hesitation();
  }
  return true;
}

bool SkilledBot::changeMount(const glm::vec3& rider, const Aim& aim) {
  const double now = screen_.clock();
  // Gives a tap time to show in riding() before mounting is judged again.
  if (now - lastMountTap_ < kMountPause) return false;
  const bool riding = screen_.riding();
  const float distance = aim.point ? flatDistance(*aim.point, rider) : 0.0f;
  // Relies on the key prefix written in choose; the two must change together.
  const bool goalIsVehicle = aim.key.rfind("vehicle ", 0) == 0;
  bool wantRiding = riding;
  if (riding) {
    wantRiding = !aim.soldier || distance >= kDismountWithin;
  } else {
    const auto horse = screen_.horse();
    const bool horseNear = horse && flatDistance(*horse, rider) < kHorseReach;
    const bool soldiersFar = !aim.soldier || distance > kMountBeyond;
    // A search point lies only about 20 ahead, short of kRideFrom, so these keys are named to
    // allow riding. A beacon 30 away is ridden to, one 15 away is walked to.
    wantRiding = horseNear && soldiersFar &&
                 (goalIsVehicle || !aim.point || distance > kRideFrom || aim.key == "arrow" ||
                  aim.key == "search");
  }
  if (wantRiding == riding) return false;
  const bool tapped = tap(riding ? "DismountButton" : "MountButton");
  if (tapped) lastMountTap_ = now;
  return tapped;
}

void SkilledBot::steer(const glm::vec3& rider, const glm::vec3& target, float radius,
                       double extraAngle) {
  const float distance = flatDistance(target, rider);
  if (distance <= radius) {
    setStick(controls_, {0, 0});
    return;
  }
  // Slows down near the target but keeps at least a quarter push: with radius 10, a distance of 16
  // gives 0.6 and 11 gives 0.25.
  const float push = std::clamp((distance - radius) / std::max(radius, 1.0f), 0.25f, 1.0f);
  const glm::vec2 stick = stickToward(rider, target, screen_.cameraHeading());
  setStick(controls_, turned(stick, wobble() + extraAngle) * push);
}

double SkilledBot::wobble() {
  const double now = screen_.clock();
  // One draw is held for the whole period, so the stick drifts to one side for a while instead of
  // jittering on every step.
  if (now >= nextNoise_) {
    noise_ = draws_.steeringNoiseRadians();
    nextNoise_ = now + kWobblePeriod;
  }
  return noise_;
}

bool SkilledBot::tap(const char* button) {
  // An empty result from click counts as success; a button that is not showing is not clicked.
  return screen_.buttonShows(button) && controls_.click(button).empty();
}

}  // namespace sp::autopilot
