#pragma once

#include <functional>

namespace sp {

// What start-up asks of the ad facade, which stands in the layer above: start the ad SDKs with
// the player's consent, and show the app-open ad. The facade fills these in from its own source
// file; until it has, a call logs an error and does nothing.
struct AdStartup {
  std::function<void(bool /*consent*/)> initializeSDK;
  std::function<void()> ShowOpenAd;
};

void setAdStartup(AdStartup hooks);
void initializeAdSdks(bool consent);
void showAppOpenAd();

}  // namespace sp
