#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/skill.h"

namespace sp::autopilot {

struct CampaignOptions {
  int firstMission = 1;
  int lastMission = 12;
  int mount = 1;
  std::uint64_t seed = 0;
  std::optional<std::filesystem::path> dataDir;  // none: a fresh temporary folder
  std::optional<std::filesystem::path> report;   // the JSON Lines timeline
  std::optional<std::filesystem::path> record;   // a replay of the run (docs/replays.md)
  bool realtime = false;
  // Fault settings of the simulated ad networks, each as the words after --ads.
  std::vector<std::vector<std::string>> adFaults;
  // Read the saved progress but save nothing; a data folder that cannot be written needs it.
  bool noSave = false;
  // Redraw a progress bar in place (for a terminal) instead of only one line per mission.
  bool progressBar = false;
  std::size_t columns = 80;         // the terminal's width, which the bar fits in
  std::filesystem::path assetsDir;  // empty: the engine's default
  int triesPerMission = 3;
  Skill skill = Skill::Perfect;
  // Also find the heaviest frame in processor time: two readings of the thread's clock, a system
  // call each, for every frame.
  bool timeFramesOnCpu = false;
};

// What a campaign run cost: the simulated clock it covered against the wall clock it took.
struct CampaignFigures {
  long long frames = 0;
  double simulatedSeconds = 0;  // the unscaled game clock, menus and frozen screens included
  double wallSeconds = 0;       // spent in the frames themselves
  double heaviestFrameSeconds = 0;
  long long heaviestFrame = 0;  // its number, counted from the first frame
  // The most processor time of this thread one frame took: beside the wall figure, one that
  // neither other work on the machine nor waits for the disk inflate.
  double heaviestFrameCpuSeconds = 0;
  long long heaviestCpuFrame = 0;
};

// "A-B" or "A", missions within 1-12, A not after B. Returns what is wrong, empty when the
// range was read.
std::string parseMissionRange(const std::string& text, int& first, int& last);

// `saddle-patrol campaign`: plays the requested missions from a fresh start through the player's
// controls. Missions before the first requested one that are still locked are played first to
// unlock it; a locked mount is earned and unlocked first. The game's error lines go to `errors`
// as they come. Returns 0 only when every requested one was won, 1 when one was lost or the
// mount could not be unlocked, 2 when the report or the data folder cannot be written.
int runCampaign(const CampaignOptions& options, std::ostream& out, std::ostream& errors,
                CampaignFigures* figures = nullptr);
inline int runCampaign(const CampaignOptions& options, std::ostream& out,
                       CampaignFigures* figures = nullptr) {
  return runCampaign(options, out, out, figures);
}

}  // namespace sp::autopilot
