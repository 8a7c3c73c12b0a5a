/*
 * Picks the saved-data folder by trying sources in a fixed order, the first usable one winning; it
 * only builds a path and neither creates nor checks the folder.
 */
#include "platform/store/data_dir.h"

#include "platform/engine/log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace sp {
namespace {

constexpr const char* kAppFolder = "saddle-patrol";

std::optional<std::string> environment(const char* name) {
  // An empty variable counts as unset, so the search moves on to the next source.
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<std::filesystem::path> homeDir() {
  if (auto home = environment("HOME")) return std::filesystem::path(*home);
  // The user's password entry supplies the folder when HOME gives none.
  if (const passwd* entry = getpwuid(getuid());
      entry != nullptr && entry->pw_dir != nullptr && *entry->pw_dir != '\0')
    return std::filesystem::path(entry->pw_dir);
  return std::nullopt;
}

}  // namespace

std::filesystem::path resolveDataDir(const std::optional<std::string>& commandLineDir) {
  if (commandLineDir && !commandLineDir->empty()) return *commandLineDir;
  if (auto dir = environment("SADDLE_PATROL_DATA")) return *dir;
  if (auto xdg = environment("XDG_DATA_HOME")) {
    std::filesystem::path base(*xdg);
    if (base.is_absolute()) return base / kAppFolder;
  }
  if (auto home = homeDir()) return *home / ".local" / "share" / kAppFolder;
  // This last resort is a relative path, so it depends on the folder the process runs in.
  std::filesystem::path fallback = std::string(kAppFolder) + "-data";
  logError("No home folder is known; keeping saved data in {} under the current folder",
           fallback.string());
  return fallback;
}

}  // namespace sp
