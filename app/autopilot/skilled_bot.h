#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "app/autopilot/mission_bot.h"
#include "app/autopilot/player_view.h"
#include "app/autopilot/skill.h"
#include "app/autopilot/steering.h"

namespace sp::autopilot {

// Plays a mission as a person of some skill: from the screen alone (`ScreenView`), with a
// reaction time to every new sight, aim off a new soldier that recovers, a wobbling stick, a
// pause at each new objective and now and then an overlooked prompt. It finds its way by the
// beacons in view, else the direction arrows, else it rides ahead; it turns back when hit by a
// soldier it cannot see.
class SkilledBot {
 public:
  SkilledBot(PlayerControls& controls, const ScreenView& screen, const SkillProfile& profile,
             std::uint64_t seed)
      : controls_(controls), screen_(screen), draws_(profile, seed) {}

  // One frame's decisions in the gameplay scene.
  MissionState play();
  // Forgets the last try.
  void reset();

 private:
  // What the bot goes for this frame.
  struct Aim {
    std::string key;  // changes when something new takes its attention
    std::optional<glm::vec3> point;
    bool soldier = false;
  };
  Aim choose(const glm::vec3& rider) const;
  // Acts on `aim` only once it has held for a reaction time; true when it is the one acted on.
  bool noticed(const Aim& aim);
  bool handlePrompt();
  bool changeMount(const glm::vec3& rider, const Aim& aim);
  void steer(const glm::vec3& rider, const glm::vec3& target, float radius, double extraAngle);
  bool tap(const char* button);
  double wobble();

  PlayerControls& controls_;
  ShootButton shootButton_{controls_};
  const ScreenView& screen_;
  SkillDraws draws_;
  std::string actedKey_, pendingKey_;
  double pendingSince_ = 0, pendingDelay_ = 0;
  double promptSince_ = -1, promptDelay_ = 0;
  double hesitateUntil_ = -1;
  double aimError_ = 0, aimSince_ = 0;
  double noise_ = 0, nextNoise_ = -1;
  double lastMountTap_ = -1e9;
  int lastHealth_ = -1;
  double hitAt_ = -1e9;
};

}  // namespace sp::autopilot
