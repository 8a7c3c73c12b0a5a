/*
 * Reads the endpoint strings on the first call and returns the same constant object from then on;
 * GameConstants::reset() copies from it during static initialisation.
 */
#include "state/endpoint_settings.h"

#include "platform/settings/build_settings.h"

namespace sp {

const EndpointSettings& endpointSettings() {
  static const EndpointSettings settings{
      buildSetting<std::string>("endpoints", "packageName", ""),
      buildSetting<std::string>("endpoints", "moreAppsLink", ""),
      buildSetting<std::string>("endpoints", "appDetailsAddress", ""),
      buildSetting<std::string>("endpoints", "privacyLink", ""),
  };
  return settings;
}

}  // namespace sp
