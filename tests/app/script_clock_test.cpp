/*
 * Feeds short scripts to ScriptRunner to check how the script clock is set, moved and kept. The
 * first test puts its checks into the script's own expect lines and reads only the summary, while
 * the second searches the output for the message of each refused line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/script/runner.h"

namespace sp::script {
namespace {

std::string runClockScript(std::string_view text) {
  ScriptOptions options;
  options.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "tests" / "assets";
  options.firstScene = "ScriptTest";
  std::ostringstream out;
  ScriptRunner runner(options, out);
  runner.run("t.sps", text);
  return out.str();
}

TEST(ScriptClock, IsSetMovedAndRunsOnThroughRestarts) {
  // Plain advance counts seconds and advance clock counts hours: 09:00:00.5 less 1.5 hours is
  // 07:30:00.5. A time given as 11:00 at +02:00 reads back as 09:00 at +00:00.
  const std::string output = runClockScript(R"(
set clock.utc "2026-12-24T09:00:00+00:00"
expect clock.utc == "2026-12-24T09:00:00.0000000+00:00"
advance clock 24
expect clock.utc == "2026-12-25T09:00:00.0000000+00:00"
advance 0.5
expect clock.utc == "2026-12-25T09:00:00.5000000+00:00"
advance clock -1.5
expect clock.utc == "2026-12-25T07:30:00.5000000+00:00"
restart
expect clock.utc == "2026-12-25T07:30:00.5000000+00:00"
set clock.utc "2026-12-24T11:00:00.0000000+02:00"
expect clock.utc == "2026-12-24T09:00:00.0000000+00:00"
)");
  EXPECT_EQ(output, "6 passed, 0 failed\n");
}

TEST(ScriptClock, RefusesWhatIsNotATimeOrAnAmountOfHours) {
  const std::string output = runClockScript(R"(
set clock.utc "Christmas morning"
set clock.utc 9
advance clock soon
advance clock 2000000
)");
  EXPECT_NE(output.find(":2: set clock.utc \"Christmas morning\": clock.utc: \"Christmas morning\" "
                        "is not a date and time"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find(":3: set clock.utc 9: clock.utc: expected a text"), std::string::npos)
      << output;
  EXPECT_NE(output.find(":4: advance clock soon: soon is not a value"), std::string::npos)
      << output;
  EXPECT_NE(output.find(":5: advance clock 2000000: 2000000 hours is too far"), std::string::npos)
      << output;
  EXPECT_TRUE(output.ends_with("0 passed, 4 failed\n")) << output;
}

}  // namespace
}  // namespace sp::script
