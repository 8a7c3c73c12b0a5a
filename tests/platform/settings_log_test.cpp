/*
 * Checks how a whole-number setting is read from JSON text and how the log limits what it keeps in
 * memory. The two meet in the log: a setting that is not usable as written is replaced and
 * reported there, and the tests look for that line. The log outlives a single test, so each test
 * starts by clearing it and turning its echo off.
 */
#include <gtest/gtest.h>
#include <ostream>

#include <limits>
#include <string>

#include "platform/engine/log.h"
#include "platform/settings/build_settings.h"

namespace sp {
namespace {

// The value is pasted into the JSON as it stands, so quotes written inside it make a JSON text
// rather than a number.
struct IntSettingCase {
  const char* value;  // as written in settings.json
  std::int64_t expected;
  const char* error;  // part of the error line, or "" for none
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const IntSettingCase& c, std::ostream* out) {
  *out << c.value;
}

class IntSettingTest : public ::testing::TestWithParam<IntSettingCase> {
 protected:
  void SetUp() override {
    setLogEcho(false);
    clearLog();
  }
};

TEST_P(IntSettingTest, IsRangeCheckedAndNamedInTheErrorLine) {
  const auto& c = GetParam();
  // The setting is read with a fallback of 100 and a range of 1 to 1000.
  const auto settings = parseBuildSettings(
      std::string(R"({"analytics": {"outboxLimit": )") + c.value + "}}", "settings.json");
  EXPECT_EQ(intSetting(settings, "analytics", "outboxLimit", 100, 1, 1000), c.expected);
  if (*c.error) {
    EXPECT_TRUE(logContains("analytics.outboxLimit")) << c.value;
    EXPECT_TRUE(logContains(c.error)) << c.value;
  } else {
    // An accepted value must log nothing at all, which can be checked only because SetUp emptied
    // the log.
    EXPECT_TRUE(logLines().empty()) << c.value;
  }
}

// A number outside the range goes to the nearer bound, while a value that is no whole number gives
// the fallback: 1001 becomes 1000, but 10.5 becomes 100. The huge values guard the conversion:
// 18446744073709551615 read as a signed 64-bit number would be -1 and end at 1 instead of 1000.
INSTANTIATE_TEST_SUITE_P(
    Values, IntSettingTest,
    ::testing::Values(IntSettingCase{"1", 1, ""}, IntSettingCase{"1000", 1000, ""},
                      IntSettingCase{"250.0", 250, ""},
                      IntSettingCase{"0", 1, "is outside 1..1000; using 1"},
                      IntSettingCase{"-7", 1, "is outside 1..1000; using 1"},
                      IntSettingCase{"1001", 1000, "using 1000"},
                      IntSettingCase{"1e300", 1000, "1e+300 is outside 1..1000; using 1000"},
                      IntSettingCase{"-1e300", 1, "using 1"},
                      IntSettingCase{"9223372036854775808.0", 1000, "using 1000"},
                      IntSettingCase{"18446744073709551615", 1000, "using 1000"},
                      IntSettingCase{"-9223372036854775808", 1, "using 1"},
                      IntSettingCase{"10.5", 100, "is not a whole number; using 100"},
                      IntSettingCase{"\"500\"", 100, "is not a whole number"},
                      IntSettingCase{"true", 100, "is not a whole number"},
                      IntSettingCase{"[[[1]]]", 100, "an array is not a whole number"}));

TEST(BuildSettingsTest, TextThatIsNotAnObjectGivesFallbacks) {
  setLogEcho(false);
  clearLog();
  // Nothing at all, a list, a number too large for a double and a text cut short. Each must come
  // back as an empty object, so later reads find no setting and use their fallback.
  for (const char* text : {"", "[1]", "{\"analytics\": 1e999}", "{\"a\": "}) {
    const auto settings = parseBuildSettings(text, "assets/settings.json");
    EXPECT_TRUE(settings.is_object() && settings.empty()) << text;
    EXPECT_EQ(intSetting(settings, "analytics", "outboxLimit", 100, 1, 1000), 100);
  }
  EXPECT_TRUE(logContains("assets/settings.json is not a JSON object"));
}

class KeptLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    clearLog();
  }
  void TearDown() override { clearLog(); }
};

TEST_F(KeptLogTest, AnOverlongLineIsCutAndSaysHowMuch) {
  logError(std::string(kMaxLogLineBytes + 5000, 'v'));
  ASSERT_EQ(logLines().size(), 1u);
  const std::string& kept = logLines()[0].text;
  // The 100 spare bytes leave room for the note that follows the cut.
  EXPECT_LT(kept.size(), kMaxLogLineBytes + 100);
  EXPECT_NE(kept.find("(5000 more bytes)"), std::string::npos);
}

TEST_F(KeptLogTest, CutNeverSplitsACharacter) {
  // "é" is two bytes; the cut falls inside one unless it backs off.
  std::string text = "x";
  while (text.size() < kMaxLogLineBytes + 10) text += "é";
  logInfo(text);
  const std::string& kept = logLines()[0].text;
  const auto marker = kept.find("… (");
  ASSERT_NE(marker, std::string::npos);
  // With one byte for "x" and two for each "é", a clean cut lies at an odd offset: 7 means "x" and
  // three whole characters.
  EXPECT_EQ((marker - 1) % 2, 0u);  // whole "é"s after the leading "x"
}

TEST_F(KeptLogTest, MemoryIsBoundedInBytesKeepingTheNewest) {
  // Stays 100 bytes under the line limit so that the number in front, five bytes at most, never
  // causes a cut.
  const std::string big(kMaxLogLineBytes - 100, 'b');
  for (int i = 0; i < 2000; ++i) logInfo(fmt::format("{} {}", i, big));  // about 128 MB
  EXPECT_LE(logKeptBytes(), kMaxKeptLogBytes);
  EXPECT_GT(logLines().size(), 10u);
  EXPECT_EQ(logLines().back().text.rfind("1999 ", 0), 0u);
  // Adds up the kept lines to prove that the running byte count is also lowered when old lines are
  // dropped.
  std::size_t bytes = 0;
  for (const auto& line : logLines()) bytes += line.text.size();
  EXPECT_EQ(bytes, logKeptBytes());
}

// A frame that logs must not pay for the lines already kept: new lines never move the old ones.
TEST_F(KeptLogTest, NewLinesLeaveTheKeptOnesInPlace) {
  logInfo("first");
  const LogLine* first = &logLines().front();
  // Adds 80,000 bytes of text in many small lines. Storage that moves its elements as it grows
  // would change the address of the first line.
  for (int i = 0; i < 20000; ++i) logInfo("more");
  EXPECT_EQ(&logLines().front(), first);
  EXPECT_EQ(first->text, "first");
}

}  // namespace
}  // namespace sp
