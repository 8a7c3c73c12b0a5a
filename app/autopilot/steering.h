#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/autopilot/player_io.h"

namespace sp::autopilot {

// A point's place on the ground: its x and z.
glm::vec2 onGround(const glm::vec3& v);

// Sets the joystick's two axes (x right, y up).
void setStick(PlayerControls& controls, const glm::vec2& stick);

// The shoot button, held or let go; it is pressed or released only when that changes.
class ShootButton {
 public:
  explicit ShootButton(PlayerControls& controls) : controls_(controls) {}
  void hold(bool on);

 private:
  PlayerControls& controls_;
  bool held_ = false;
};

// The stick (x right, y up, within the unit circle) that moves a rider at `from` toward `to`
// when the stick's up is `heading` on the ground; zero when already there.
glm::vec2 stickToward(const glm::vec3& from, const glm::vec3& to, const glm::vec3& heading);

// Steers the rider through the joystick's axes, one decision a frame.
class Pilot {
 public:
  Pilot(PlayerControls& controls, const PlayerView& view) : controls_(controls), view_(view) {}

  // Sets the stick toward `target` for the next frame. True once the rider is within `radius`
  // of it on the ground (the stick is then let go); false while on the way or with no rider.
  bool steerTo(const glm::vec3& target, float radius);
  // The same for a rider known to stand at `rider` this frame.
  bool steerFrom(const glm::vec3& rider, const glm::vec3& target, float radius);
  // Lets go of the stick.
  void release();

 private:
  PlayerControls& controls_;
  const PlayerView& view_;
};

}  // namespace sp::autopilot
