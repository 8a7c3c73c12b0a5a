#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/autopilot/player_io.h"

namespace sp::autopilot {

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
  // Lets go of the stick.
  void release();

 private:
  void setStick(const glm::vec2& stick);

  PlayerControls& controls_;
  const PlayerView& view_;
};

}  // namespace sp::autopilot
