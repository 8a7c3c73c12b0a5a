/*
 * Answers what the player could see on the screen. Goals, vehicles, soldiers and the horse are
 * first collected by tag, component or name, then passed through one filter that keeps points near
 * enough to the rider and within the camera's half angle. Without a rider that filter returns
 * nothing. The arrow, the objective text and the rider's health bypass it, because they do not
 * depend on where the camera looks.
 */
#include "app/autopilot/player_view.h"
#include "app/autopilot/steering.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <array>

#include "cameras/my_look_at.h"
#include "platform/engine/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "platform/packages/rider_controller.h"
#include "platform/packages/rider_motor.h"
#include "platform/packages/shooter_ai.h"

namespace sp::autopilot {
namespace {

constexpr std::array<const char*, 4> kDestinationTags = {"Action", "Barrel", "Finish", "Metal"};
constexpr const char* kCatchZoneTag = "dialog";
constexpr const char* kArrow = "Arrow1";
constexpr const char* kObjectiveText = "ObjectiveText";
constexpr float kTooClose = 1e-3f;

}  // namespace

// Range is measured from the rider but the angle from the eye, both flat on the ground, so height
// plays no part. Whatever stands between the two is not considered.
bool inSight(const glm::vec3& eye, const glm::vec3& heading, const glm::vec3& rider,
             const glm::vec3& point, float range) {
  if (glm::length(onGround(point) - onGround(rider)) > range) return false;
  const glm::vec2 way = onGround(point) - onGround(eye);
  const glm::vec2 forward = onGround(heading);
  // A point at the eye, or a heading with no flat part, has no direction to normalize; it counts
  // as seen.
  if (glm::length(way) < kTooClose || glm::length(forward) < kTooClose) return true;
  const float cosine = glm::dot(glm::normalize(way), glm::normalize(forward));
  // The cosine falls as the angle grows, hence the "at least". With a half angle of 30 degrees the
  // limit would be about 0.87, and a point 45 degrees off, at 0.71, would be out.
  return cosine >= glm::cos(glm::radians(kHalfViewDegrees));
}

bool EngineScreenView::buttonShows(std::string_view name) const {
  const GameObject* object = index_.named(name);
  return object && object->getComponent<Button>();
}

std::optional<glm::vec2> EngineScreenView::arrowDirection() const {
  const GameObject* arrow = index_.named(kArrow);
  const auto* look = arrow ? arrow->getComponent<MyLookAt>() : nullptr;
  const GameObject* goal = look ? look->target.get() : nullptr;
  const auto rider = riderPosition();
  // A goal that is switched off gives no direction, even while the arrow itself still shows.
  if (!goal || !rider || !goal->activeInHierarchy()) return std::nullopt;
  // The arrow turns toward the goal: its direction shows, the distance does not.
  const glm::vec2 way = onGround(goal->transform().position()) - onGround(*rider);
  if (glm::length(way) < kTooClose) return std::nullopt;
  // A flat offset of (30, 40) becomes (0.6, 0.8); the distance of 50 does not leave this method.
  return glm::normalize(way);
}

const Camera* EngineScreenView::drawingCamera() const {
  const Camera* drawing = nullptr;
  // There is no early exit: with several cameras enabled, the last one listed is used.
  for (const Camera* live : engine_.findObjectsOfType<Camera>())
    if (live->isActiveAndEnabled()) drawing = live;
  return drawing;
}

// Without an enabled camera the rider's own position serves as the eye, so sight can still be
// judged.
std::optional<glm::vec3> EngineScreenView::eye() const {
  const auto rider = riderPosition();
  if (!rider) return std::nullopt;
  const Camera* camera = drawingCamera();
  return camera ? camera->transform().position() : *rider;
}

glm::vec3 EngineScreenView::viewHeading() const {
  const Camera* camera = drawingCamera();
  if (!camera) return cameraHeading();
  glm::vec3 forward = camera->transform().forward();
  forward.y = 0;
  if (glm::length(forward) < kTooClose) return cameraHeading();
  return glm::normalize(forward);
}

// Takes the list by value so that the entries kept can be moved out; their order stays the same.
std::vector<SeenObject> EngineScreenView::inSightOf(std::vector<SeenObject> seen,
                                                    float range) const {
  const auto rider = riderPosition();
  const auto from = eye();
  std::vector<SeenObject> shown;
  if (!rider || !from) return shown;
  const glm::vec3 heading = viewHeading();
  for (SeenObject& one : seen)
    if (inSight(*from, heading, *rider, one.position, range)) shown.push_back(std::move(one));
  return shown;
}

std::vector<SeenObject> EngineScreenView::beacons() const {
  std::vector<SeenObject> all;
  for (const char* tag : kDestinationTags)
    for (const GameObject* object : index_.tagged(tag))
      all.push_back({object->name(), object->transform().position()});
  return inSightOf(std::move(all), kBeaconRange);
}

std::vector<SeenObject> EngineScreenView::vehicles() const {
  std::vector<SeenObject> all;
  for (const GameObject* zone : index_.tagged(kCatchZoneTag))
    all.push_back({zone->name(), zone->transform().position()});
  return inSightOf(std::move(all), kSightRange);
}

// EngineView::hostiles asks the gunman himself whether he is dead, while here the animator
// decides, so the two lists can differ. Each gun carrier adds one entry, however many gunmen it
// holds.
std::vector<SeenObject> EngineScreenView::soldiers() const {
  std::vector<SeenObject> all;
  for (const char* tag : {"Enemy", "EnemyCrouch", "EnemyPosChanger"})
    for (const SeenObject& soldier : view_.tagged(tag)) all.push_back(soldier);
  // A gunman still stands until his body is seen to fall (his animator's "isDead").
  const auto carriesGun = [](const GameObject& object) {
    return !object.getComponents<ShooterAI>().empty();
  };
  for (const GameObject* gunman : index_.carrying("ShooterAI", carriesGun)) {
    const auto* animator = gunman->getComponent<Animator>();
    // A gunman without an animator has no fall to show and stays listed.
    if (!animator || !animator->getBool("isDead"))
      all.push_back({gunman->name(), gunman->transform().position()});
  }
  return inSightOf(std::move(all), kSightRange);
}

std::optional<glm::vec3> EngineScreenView::horse() const {
  const auto position = view_.position("Horse");
  if (!position) return std::nullopt;
  const auto seen = inSightOf({{"Horse", *position}}, kSightRange);
  // The horse standing beside the rider shows even at the screen's edge.
  const auto rider = riderPosition();
  // A horse 3 units from the rider but outside the view is still reported; from 5 units on it must
  // have passed the filter.
  if (seen.empty() && !(rider && glm::length(onGround(*position) - onGround(*rider)) < 5.0f))
    return std::nullopt;
  return position;
}

// A missing label and an empty one both give an empty string.
std::string EngineScreenView::objective() const {
  return view_.text(kObjectiveText).value_or(std::string());
}

// Returns 0 when no enabled rider is found, so callers cannot tell that from a health of 0.
int EngineScreenView::health() const {
  for (const GameObject* object : index_.tagged("Player"))
    if (const auto* motor = object->getComponent<RiderMotor>();
        motor && motor->isActiveAndEnabled())
      if (const auto* rider = object->getComponent<RiderController>()) return rider->currentHealth;
  return 0;
}

// This is real time, unlike EngineView::gameTime; readings of the two clocks must not be
// subtracted from each other.
double EngineScreenView::clock() const {
  return engine_.time().realTime;
}

}  // namespace sp::autopilot
