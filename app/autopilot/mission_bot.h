#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/autopilot/player_io.h"
#include "app/autopilot/steering.h"

namespace sp::autopilot {

// How the current mission looks to the bot after its last decision.
enum class MissionState { Playing, Won, Failed };

// Plays the screens as a player does, one decision a frame: presses through the menus to the
// chosen mount and mission, dismisses the objective box, rides toward the newest goal or the
// nearest soldier in sight, holds the shoot button while one is in range, and keeps out of the
// river and the chained loads. It rides the horse for long ways and chases and gets off to
// fight on foot. Between soldiers or goals about equally near it picks one at random, from its
// own draws seeded by `seed`. It sees the game only through `view` and acts only through
// `controls`.
class MissionBot {
 public:
  MissionBot(PlayerControls& controls, const PlayerView& view, std::uint64_t seed = 0)
      : controls_(controls), view_(view), pilot_(controls, view), random_(seed) {}

  // The mission and mount to go for from the menus. A locked mount is unlocked on the mount
  // screen, with coin videos from its coin dialog while coins are short; when no video can be
  // shown the bot rides the first mount instead, to `earningMission`.
  void aimFor(int mission, int mount, int earningMission = 1);
  // Whether the coin dialog said no video could be shown since the last aimFor.
  bool videosRefused() const { return videosRefused_; }
  // One frame's decisions on the screen showing now.
  MissionState decide(const std::string& scene);
  // After a failure: presses the restart button when it shows; false when there is none.
  bool restart();
  // After a win: presses continue to the next mission.
  bool carryOn();
  // After a win: goes back to the mount screen.
  bool toMounts();

 private:
  // Taps the button when it shows; false when it is not there.
  bool tap(std::string_view widget) {
    return view_.shows(widget) && controls_.click(std::string(widget)).empty();
  }
  MissionState play();
  // Gets on or off the horse when the way ahead calls for it; true when it tapped.
  bool changeMount(const glm::vec3& rider, std::optional<float> soldierDistance,
                   std::optional<float> goalDistance, bool chase);
  // The nearest of `seen`, or one about as near chosen at random; keeps the last choice while
  // it is still among the nearest.
  std::optional<SeenObject> pick(const std::vector<SeenObject>& seen, const glm::vec3& rider,
                                 std::string& last, float& distance);
  void menus(const std::string& scene);
  void mountScreen();
  void coinDialog();

  PlayerControls& controls_;
  ShootButton shootButton_{controls_};
  const PlayerView& view_;
  Pilot pilot_;
  int mission_ = 1;
  int mount_ = 1;
  int mountPresses_ = 0;
  int earningMission_ = 1;
  bool videosRefused_ = false;
  double videoTapped_ = -1;  // game clock of the tap on the open coin dialog's video; -1: none
  double retryAt_ = -1;      // when to ask for a video again after a refusal; -1: no refusal
  int refusals_ = 0;         // videos refused in a row
  std::string menuScene_;
  bool left_ = false;
  bool levelsChosen_ = false;
  double lastMountTap_ = -1e9;  // game clock of the last mount or dismount tap
  std::string soldierChoice_, goalChoice_;
  std::mt19937_64 random_;
};

}  // namespace sp::autopilot
