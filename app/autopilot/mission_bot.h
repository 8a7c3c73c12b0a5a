#pragma once

#include <string>

#include "app/autopilot/player_io.h"
#include "app/autopilot/steering.h"

namespace sp::autopilot {

// How the current mission looks to the bot after its last decision.
enum class MissionState { Playing, Won, Failed };

// Plays the screens as a player does, one decision a frame: presses through the menus to the
// chosen mount and mission, dismisses the objective box, rides toward the newest goal or the
// nearest soldier in sight, holds the shoot button while one is in range, and keeps out of the
// river and the chained loads. It sees the game only through `view` and acts only through
// `controls`.
class MissionBot {
 public:
  MissionBot(PlayerControls& controls, const PlayerView& view)
      : controls_(controls), view_(view), pilot_(controls, view) {}

  // The mission and mount to go for from the menus.
  void aimFor(int mission, int mount);
  // One frame's decisions on the screen showing now.
  MissionState decide(const std::string& scene);
  // After a failure: presses the restart button when it shows; false when there is none.
  bool restart();
  // After a win: presses continue to the next mission.
  bool carryOn();

 private:
  bool tap(const std::string& widget) { return controls_.click(widget).empty(); }
  void shoot(bool on);
  MissionState play();
  void menus(const std::string& scene);

  PlayerControls& controls_;
  const PlayerView& view_;
  Pilot pilot_;
  int mission_ = 1;
  int mount_ = 1;
  int mountPresses_ = 0;
  std::string menuScene_;
  bool left_ = false;
  bool levelsChosen_ = false;
  bool shooting_ = false;
  bool mountPressed_ = false;
};

}  // namespace sp::autopilot
