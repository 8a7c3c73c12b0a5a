/*
 * Opens the store twice on one folder and compares what the two openings say. The first opening is
 * checked for files moved aside, sampled for a few keys, then changed by one set and one delete.
 * The second is held to those changes only if both save and flush reported success.
 */
#include "fuzz/store_check.h"

#include <map>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/engine/log.h"
#include "platform/store/key_value_store.h"

namespace sp::fuzz {
namespace fs = std::filesystem;
namespace {

std::vector<fs::path> backups(const fs::path& dataDir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dataDir)) {
    const std::string name = entry.path().filename().string();
    // A journal's name is left out, so one moved aside beside its store file does not count as a
    // second backup.
    if (name.find(".unreadable-") != std::string::npos &&
        name.find("-journal") == std::string::npos)
      found.push_back(entry.path());
  }
  return found;
}

}  // namespace

void checkStoreOpening(const fs::path& dataDir, const std::optional<std::string>& original) {
  setLogEcho(false);
  clearLog();
  constexpr const char* kProbe = "fuzzProbe";
  std::map<std::string, std::string> held;
  bool saved = false;
  {
    // This store closes at the end of the block, so the second opening does not overlap it.
    KeyValueStore store(dataDir);
    const auto aside = backups(dataDir);
    if (aside.size() > 1) fail("more than one backup from one opening");
    if (aside.size() == 1 && original && readFile(aside[0]) != *original)
      fail("the file moved aside does not hold the bytes it had");
    // Each key is noted through all three getters, so a change of type shows as well as a change
    // of value.
    for (const char* key : {"currency", "unlockedLevels", "car2", "name", "speed"})
      if (store.hasKey(key))
        held[key] = store.getString(key, "?") + "|" + std::to_string(store.getInt(key, -1)) + "|" +
                    std::to_string(store.getFloat(key, -1));
    store.setInt(kProbe, 41);
    store.deleteKey("car2");
    // Its delete is meant, so it must not be compared as a key the save should have kept.
    held.erase("car2");
    saved = store.save() && store.flush();
  }
  KeyValueStore reopened(dataDir);
  if (saved && reopened.getInt(kProbe, 0) != 41) fail("a saved value was not read back");
  if (saved && reopened.hasKey("car2")) fail("a saved delete was not read back");
  for (const auto& [key, value] : held) {
    const std::string now = reopened.getString(key, "?") + "|" +
                            std::to_string(reopened.getInt(key, -1)) + "|" +
                            std::to_string(reopened.getFloat(key, -1));
    if (saved && now != value) fail("key " + key + " changed through a save of other keys");
  }
}

}  // namespace sp::fuzz
