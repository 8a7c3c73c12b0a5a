#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sp {

// Folder that holds the player's saved data: the --data-dir value if given, else
// $SADDLE_PATROL_DATA, else $XDG_DATA_HOME/saddle-patrol, else ~/.local/share/saddle-patrol.
// Empty values count as not given; a relative $XDG_DATA_HOME is ignored, as XDG asks.
std::filesystem::path resolveDataDir(const std::optional<std::string>& commandLineDir);

}  // namespace sp
