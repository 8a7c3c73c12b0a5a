// settings.json as the build reads it, and every setting the game takes from it.

#include "fuzz/fuzz_support.h"
#include "platform/engine/log.h"
#include "platform/sdk/analytics_recorder.h"
#include "platform/settings/build_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sp;
  setLogEcho(false);
  // Drops the lines logged for the previous input, so they do not pile up over a long run.
  clearLog();
  const auto settings = parseBuildSettings(fuzz::text(data, size), "settings.json");
  const auto limit = intSetting(settings, "analytics", "outboxLimit", 10000, 1,
                                AnalyticsRecorder::kMaxOutboxLimit);
  // The range must hold for whatever the input says, including when the setting is absent or has
  // the wrong type.
  if (limit < 1 || limit > AnalyticsRecorder::kMaxOutboxLimit) fuzz::fail("limit out of range");
  // These values are dropped, as there is no right answer to compare with; reading them exercises
  // the text settings on malformed input.
  for (const char* name : {"packageName", "moreAppsLink", "appDetailsAddress", "privacyLink"})
    buildSetting<std::string>(settings, "endpoints", name, "");
  for (const char* name : {"testInterstitial", "testBanner", "testRewarded", "testAppOpen"})
    buildSetting<std::string>(settings, "primaryAdNetwork", name, "");
  return 0;
}
