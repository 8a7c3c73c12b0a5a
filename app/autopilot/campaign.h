#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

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
  std::filesystem::path assetsDir;  // empty: the engine's default
  int triesPerMission = 3;
};

// "A-B" or "A", missions within 1-12, A not after B.
bool parseMissionRange(const std::string& text, int& first, int& last);

// `saddle-patrol campaign`: plays the requested missions from a fresh start through the player's
// controls. Returns 0 only when every one was won.
int runCampaign(const CampaignOptions& options, std::ostream& out);

}  // namespace sp::autopilot
