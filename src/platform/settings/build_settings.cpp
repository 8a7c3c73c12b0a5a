/*
 * Finds the settings file, parses it once and hands out whole numbers from it, checked against a
 * range. Trouble with the file or a value is logged and answered with a usable result: an empty
 * object for an unreadable or malformed file, the nearest bound for a number out of range, the
 * caller's fallback for other kinds of value. Callers name a section and a key inside it, and a
 * missing one yields the fallback without a log entry.
 */
#include "platform/settings/build_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/engine/log.h"

namespace sp {

std::filesystem::path buildSettingsFile() {
  std::filesystem::path assets;
  // An empty SP_ASSETS counts as unset; otherwise the path would become a bare "settings.json" in
  // the working directory.
  if (const char* env = std::getenv("SP_ASSETS"); env && *env)
    assets = env;
  else
    assets = std::filesystem::path(SP_SOURCE_DIR) / "assets";
  return assets / "settings.json";
}

nlohmann::json parseBuildSettings(std::string_view text, const std::filesystem::path& file) {
  // With exceptions off, a syntax error comes back as a discarded value, which the next check
  // turns into an empty object. The result is thus always an object, even for valid JSON such as
  // [1, 2].
  auto settings = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false,
                                        /*ignore_comments=*/true);
  if (settings.is_discarded() || !settings.is_object()) {
    logError("Settings: {} is not a JSON object; using fallback values", file.string());
    return nlohmann::json::object();
  }
  return settings;
}

namespace {

nlohmann::json readSettings() {
  const auto file = buildSettingsFile();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    logError("Settings: cannot read {}; using fallback values", file.string());
    return nlohmann::json::object();
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parseBuildSettings(text, file);
}

// A short excerpt of a bad value: containers are named, not printed (they may be huge or deep).
std::string shown(const nlohmann::json& value) {
  if (value.is_structured()) return std::string("an ") + value.type_name();
  constexpr std::size_t kShownChars = 40;
  std::string text = value.dump();
  if (text.size() > kShownChars) text = text.substr(0, kShownChars) + "…";
  return text;
}

}  // namespace

const nlohmann::json& buildSettings() {
  // Read at the first call and kept until the program ends, so later changes to the file or to
  // SP_ASSETS have no effect.
  static const nlohmann::json settings = readSettings();
  return settings;
}

// Needs min <= max; the fallback itself is not checked against them. With a range of 1 to 10, 25
// gives 10, 5.0 gives 5, and 2.5, "7" and true give the fallback.
std::int64_t intSetting(const nlohmann::json& settings, const char* section, const char* name,
                        std::int64_t fallback, std::int64_t min, std::int64_t max) {
  const auto s = settings.find(section);
  if (s == settings.end() || !s->is_object()) return fallback;
  const auto v = s->find(name);
  if (v == s->end()) return fallback;
  auto clamped = [&](std::int64_t bound, const std::string& value) {
    logError("Settings: {}.{} = {} is outside {}..{}; using {}", section, name, value, min, max,
             bound);
    return bound;
  };
  // Must come before the signed read: 9223372036854775808 would wrap to a negative number there
  // and end up at min instead of max.
  if (v->is_number_unsigned() &&
      v->get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return clamped(max, v->dump());
  if (v->is_number_integer()) {  // also true for the unsigned ones left
    const auto value = v->get<std::int64_t>();
    if (value < min) return clamped(min, std::to_string(value));
    if (value > max) return clamped(max, std::to_string(value));
    return value;
  }
  // JSON numbers written with a point or an exponent arrive here, so 1e3 is accepted as 1000.
  if (v->is_number_float()) {
    const double value = v->get<double>();
    if (std::isfinite(value) && value == std::floor(value)) {
      // Out of the 64-bit range the conversion itself would be undefined, so that is settled
      // on the double first.
      constexpr double kTwoTo63 = 9223372036854775808.0;
      // The two tests differ because -2^63 fits in 64 signed bits and 2^63 does not.
      if (value < -kTwoTo63) return clamped(min, v->dump());
      if (value >= kTwoTo63) return clamped(max, v->dump());
      const auto whole = static_cast<std::int64_t>(value);
      if (whole < min) return clamped(min, v->dump());
      if (whole > max) return clamped(max, v->dump());
      return whole;
    }
  }
  // Reached by fractions, strings, booleans, null and containers, none of which has a nearest
  // bound to use.
  logError("Settings: {}.{} = {} is not a whole number; using {}", section, name, shown(*v),
           fallback);
  return fallback;
}

std::int64_t intSetting(const char* section, const char* name, std::int64_t fallback,
                        std::int64_t min, std::int64_t max) {
  return intSetting(buildSettings(), section, name, fallback, min, max);
}

}  // namespace sp
