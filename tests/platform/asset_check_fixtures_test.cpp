/*
 * Runs checkAssets twice over tests/assets, once on four sound files and once on a broken one, and
 * judges each run by the text it writes to its stream.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/asset_check.h"
#include "platform/engine/log.h"

namespace sp::test {
namespace {

// The fixtures that only this program can build (they use its component types).
TEST(AssetCheckFixtures, FixturesBuiltWithTheTestTypesAreCleanAndTheBrokenOneIsNot) {
  setLogEcho(false);
  const auto assets = std::filesystem::path(SP_SOURCE_DIR) / "tests" / "assets";
  std::ostringstream clean;
  checkAssets({assets, {"Far", "format_holder", "test_probe", "test_seeker"}}, clean);
  // The count shows that the four names were found; without it, a report on nothing would pass the
  // next check, which takes a .json path in the output as a finding.
  EXPECT_NE(clean.str().find("check: 4 files in"), std::string::npos) << clean.str();
  EXPECT_EQ(clean.str().find(".json"), std::string::npos) << clean.str();
  std::ostringstream broken;
  EXPECT_EQ(checkAssets({assets, {"Broken"}}, broken), 1);
  EXPECT_NE(broken.str().find("scenes/Broken.json: object 2 (\"bad\"), component Probe, field "
                              "target: no object with id 99"),
            std::string::npos)
      << broken.str();
}

}  // namespace
}  // namespace sp::test
