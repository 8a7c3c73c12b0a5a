// The daily-reward calendar's stored date-time text: whatever reads as a time writes back as a
// text that reads as the same time.

#include "fuzz/fuzz_support.h"
#include "platform/packages/reward_time_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sp;
  const auto time = parseRewardTime(fuzz::text(data, size));
  if (!time) return 0;
  const std::string written = formatRewardTime(*time);
  const auto again = parseRewardTime(written);
  if (!again || *again != *time) fuzz::fail("\"" + written + "\" does not read back as written");
  return 0;
}
