#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <type_traits>

namespace sp {

// The settings file of the build: assets/settings.json of the game's assets folder ($SP_ASSETS,
// else the source tree's assets/). Read once, on first use; a missing or malformed file logs an
// error and reads as an empty object, so every setting takes its fallback.
const nlohmann::json& buildSettings();

// The settings object held in `text`, or an empty object (with an error line naming `file`) when
// the text is not a JSON object.
nlohmann::json parseBuildSettings(std::string_view text, const std::filesystem::path& file);

// Reads a setting by section and name, or `fallback` when absent or of another type. Integer
// settings go through intSetting, which checks their range.
template <class T>
T buildSetting(const nlohmann::json& settings, const char* section, const char* name, T fallback) {
  static_assert(!std::is_integral_v<T> || std::is_same_v<T, bool>,
                "integer settings are read with intSetting");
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

template <class T>
T buildSetting(const char* section, const char* name, T fallback) {
  return buildSetting<T>(buildSettings(), section, name, fallback);
}

// An integer setting in [min, max]. A value outside the range is clamped to it; a value that is
// not a whole number (a fraction, a text, …) is refused and `fallback` used. Both log an error
// line that names the setting as "section.name".
std::int64_t intSetting(const nlohmann::json& settings, const char* section, const char* name,
                        std::int64_t fallback, std::int64_t min, std::int64_t max);
std::int64_t intSetting(const char* section, const char* name, std::int64_t fallback,
                        std::int64_t min, std::int64_t max);

std::filesystem::path buildSettingsFile();

}  // namespace sp
