/*
 * Holds one process-wide pair of callbacks and forwards start-up's requests to them; setAdStartup
 * replaces both at once, so one left empty there is reported as unlinked when called.
 */
#include "state/ad_startup.h"

#include "platform/engine/log.h"

namespace sp {
namespace {

AdStartup& hooks() {
  // Built on first use, so even a call made during static initialisation finds it ready.
  static AdStartup current;
  return current;
}

}  // namespace

void setAdStartup(AdStartup next) {
  hooks() = std::move(next);
}

void initializeAdSdks(bool consent) {
  if (hooks().initializeSDK)
    hooks().initializeSDK(consent);
  else
    logError("Start-up: no ad facade is linked; the ad SDKs were not started");
}

void showAppOpenAd() {
  if (hooks().ShowOpenAd)
    hooks().ShowOpenAd();
  else
    logError("Start-up: no ad facade is linked; no app-open ad");
}

}  // namespace sp
