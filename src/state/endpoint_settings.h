#pragma once

#include <string>

namespace sp {

// Addresses of the build (settings.json, section "endpoints"), read once.
struct EndpointSettings {
  std::string packageName;        // the app's identifier in the app store
  std::string moreAppsLink;       // the maker's developer page in the app store
  std::string appDetailsAddress;  // the store's app-details address; the app's id follows it
  std::string privacyLink;        // the privacy policy page
};

const EndpointSettings& endpointSettings();

}  // namespace sp
