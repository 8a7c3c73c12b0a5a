#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autopilot/player_io.h"
#include "app/autopilot/scene_index.h"

namespace sp {
class Camera;
class Engine;
class GameObject;
}  // namespace sp

namespace sp::autopilot {

// How far a figure on the ground can be made out on the screen, and the beacon over a
// destination (a tall glowing column) from across the district.
constexpr float kSightRange = 70.0f;
constexpr float kBeaconRange = 200.0f;
// Half the camera's horizontal view: 60 degrees vertical on a 16:9 screen.
constexpr float kHalfViewDegrees = 45.0f;

// Whether `point` lies inside the camera's view (standing at `eye`, looking along `heading` on
// the ground) and within `range` of the rider.
bool inSight(const glm::vec3& eye, const glm::vec3& heading, const glm::vec3& rider,
             const glm::vec3& point, float range);

// Only what a person sees on the screen: the on-screen buttons, the rider, the direction arrows
// (a direction, never a distance), the beacons over destinations and the figures inside the
// camera's view and range, the objective text and the rider's health. The skilled bots are
// built on this alone; hidden trigger volumes and soldiers out of sight never reach them.
class ScreenView {
 public:
  virtual ~ScreenView() = default;
  virtual bool buttonShows(std::string_view name) const = 0;
  virtual std::optional<glm::vec3> riderPosition() const = 0;
  virtual bool riding() const = 0;
  virtual glm::vec3 cameraHeading() const = 0;
  // Where the direction arrows point, flat on the ground; none while they are hidden.
  virtual std::optional<glm::vec2> arrowDirection() const = 0;
  // The beacons over the destinations in view.
  virtual std::vector<SeenObject> beacons() const = 0;
  // The vehicles to catch that are in view and range.
  virtual std::vector<SeenObject> vehicles() const = 0;
  // The armed figures still standing in view and range.
  virtual std::vector<SeenObject> soldiers() const = 0;
  // The horse when it is in view and range.
  virtual std::optional<glm::vec3> horse() const = 0;
  virtual std::string objective() const = 0;
  virtual int health() const = 0;
  // Unscaled seconds: a person's reactions take wall time even while the game stands still.
  virtual double clock() const = 0;
};

// The screen of a running game.
class EngineScreenView : public ScreenView {
 public:
  EngineScreenView(const Engine& engine, const PlayerView& view)
      : engine_(engine), view_(view), index_(engine) {}
  bool buttonShows(std::string_view name) const override;
  std::optional<glm::vec3> riderPosition() const override { return view_.riderPosition(); }
  bool riding() const override { return view_.riding(); }
  glm::vec3 cameraHeading() const override { return view_.cameraHeading(); }
  std::optional<glm::vec2> arrowDirection() const override;
  std::vector<SeenObject> beacons() const override;
  std::vector<SeenObject> vehicles() const override;
  std::vector<SeenObject> soldiers() const override;
  std::optional<glm::vec3> horse() const override;
  std::string objective() const override;
  int health() const override;
  double clock() const override;

  // The eye of the camera that draws the screen (the last live one) and where it looks, flat on
  // the ground; without a live camera, the rider and the stick's heading.
  std::optional<glm::vec3> eye() const;
  glm::vec3 viewHeading() const;

 private:
  const Camera* drawingCamera() const;
  std::vector<SeenObject> inSightOf(std::vector<SeenObject> seen, float range) const;

  const Engine& engine_;
  const PlayerView& view_;
  mutable SceneIndex index_;
};

}  // namespace sp::autopilot
