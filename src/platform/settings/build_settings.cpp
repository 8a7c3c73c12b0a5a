#include "platform/settings/build_settings.h"

#include <cstdlib>
#include <fstream>

#include "platform/engine/log.h"

namespace sp {

std::filesystem::path buildSettingsFile() {
  std::filesystem::path assets;
  if (const char* env = std::getenv("SP_ASSETS"); env && *env)
    assets = env;
  else
    assets = std::filesystem::path(SP_SOURCE_DIR) / "assets";
  return assets / "settings.json";
}

namespace {

nlohmann::json readSettings() {
  const auto file = buildSettingsFile();
  std::ifstream in(file);
  if (!in) {
    logError("Settings: cannot read {}; using fallback values", file.string());
    return nlohmann::json::object();
  }
  auto settings = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (settings.is_discarded() || !settings.is_object()) {
    logError("Settings: {} is not a JSON object; using fallback values", file.string());
    return nlohmann::json::object();
  }
  return settings;
}

}  // namespace

const nlohmann::json& buildSettings() {
  static const nlohmann::json settings = readSettings();
  return settings;
}

}  // namespace sp
