#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

namespace sp {

// The settings file of the build: assets/settings.json of the game's assets folder ($SP_ASSETS,
// else the source tree's assets/). Read once, on first use; a missing or malformed file logs an
// error and reads as an empty object, so every setting takes its fallback.
const nlohmann::json& buildSettings();

// Reads a setting by section and name, or `fallback` when absent or of another type.
template <class T>
T buildSetting(const char* section, const char* name, T fallback) {
  const auto& settings = buildSettings();
  const auto s = settings.find(section);
  if (s == settings.end() || !s->is_object()) return fallback;
  const auto v = s->find(name);
  if (v == s->end()) return fallback;
  try {
    return v->get<T>();
  } catch (const nlohmann::json::exception&) {
    return fallback;
  }
}

std::filesystem::path buildSettingsFile();

}  // namespace sp
