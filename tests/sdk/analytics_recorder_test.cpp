/*
 * Feeds events to the recorder and reads back the outbox, a file with one JSON record per line.
 * Records wait in memory until the recorder is initialised, and after that until a store save, a
 * flush or a quit writes them out, so each test is built around which of these has already
 * happened. Several tests prepare the file or its folder before initialising, to see how leftovers
 * of an earlier run are treated. The log is cleared just before the step under test, so that a
 * matching message can only come from that step.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/sdk/analytics_recorder.h"
#include "tests/platform/engine_fixture.h"

namespace sp {
namespace {

class AnalyticsRecorderTest : public test::EngineTest {
 protected:
  // Looked up on each call rather than kept, so it still refers to the live engine after
  // restartEngine() has replaced it.
  AnalyticsRecorder& recorder() { return engine().system<AnalyticsRecorder>(); }

  // A missing file gives an empty list, but a line that is not JSON makes parse throw. The test
  // with a cut-off line therefore reads the file itself.
  std::vector<nlohmann::json> outbox() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(recorder().outboxFile());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  std::vector<std::string> outboxIds() {
    std::vector<std::string> ids;
    // Only design events carry an eventId; the others are listed by kind, such as "progression" or
    // "ad".
    for (const auto& j : outbox()) ids.push_back(j.value("eventId", j.value("kind", "")));
    return ids;
  }
  void restartEngine() {
    // The old engine is destroyed before its successor is built, so the two never use the data
    // folder at once. Keeping dataDir_ is what carries the outbox over.
    engine_.reset();
    EngineConfig config;
    config.dataDir = dataDir_;
    engine_ = std::make_unique<Engine>(config);
  }
};

TEST_F(AnalyticsRecorderTest, RecordsBeforeInitialisationWaitAndAreWrittenOnStart) {
  recorder().designEvent("Early:one");
  recorder().progressionEvent(ProgressionStatus::Start, "LevelStart", "LevelNO", 1);
  // A save writes the outbox only once the recorder is initialised, so this one must leave no file
  // behind.
  engine().store().save();
  EXPECT_FALSE(std::filesystem::exists(recorder().outboxFile()));
  EXPECT_EQ(recorder().records().size(), 2u);

  recorder().initialize();
  auto lines = outbox();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["kind"], "design");
  EXPECT_EQ(lines[0]["eventId"], "Early:one");
  EXPECT_EQ(lines[0]["seq"], 1);
  EXPECT_EQ(lines[1]["kind"], "progression");
  EXPECT_EQ(lines[1]["status"], "start");
  EXPECT_EQ(lines[1]["progression01"], "LevelStart");
  EXPECT_EQ(lines[1]["progression02"], "LevelNO");
  EXPECT_EQ(lines[1]["score"], 1);
  for (const auto& line : lines) {
    EXPECT_EQ(line["session"], recorder().sessionId());
    // The time itself varies, so only its length is compared: 24 characters, milliseconds and Z
    // included.
    EXPECT_EQ(line["time"].get<std::string>().size(),
              std::string("2026-01-01T00:00:00.000Z").size());
  }

  // Later records reach the outbox at the next store save, or at quit.
  recorder().adEvent(AdAction::RewardReceived, AdType::RewardedVideo, "GamePlay", "1");
  EXPECT_EQ(outbox().size(), 2u);
  engine().store().save();
  EXPECT_EQ(outboxIds(), (std::vector<std::string>{"Early:one", "progression", "ad"}));
  recorder().endOfPlay();
  engine().quit();
  EXPECT_EQ(outboxIds().back(), "endOfPlay");
}

TEST_F(AnalyticsRecorderTest, MalformedDesignIdentifiersAreRefused) {
  // Between them these cover no name at all, an empty part at the start, middle or end, and six
  // parts where five is the most accepted.
  for (const char* bad : {"", ":", "a::b", ":a", "a:", "a:b:c:d:e:f"}) {
    SCOPED_TRACE(bad);
    clearLog();
    recorder().designEvent(bad);
    EXPECT_TRUE(logContains("refused"));
    EXPECT_TRUE(recorder().records().empty());
  }
  recorder().designEvent("a:b:c:d:e");
  recorder().designEvent("GameExitted");
  EXPECT_TRUE(recorder().hasDesignEvent("a:b:c:d:e"));
  EXPECT_TRUE(recorder().hasDesignEvent("GameExitted"));
}

TEST_F(AnalyticsRecorderTest, OutboxKeepsTheNewestRecordsUpToItsLimit) {
  recorder().setOutboxLimit(3);
  recorder().initialize();
  for (const char* id : {"r:1", "r:2", "r:3", "r:4", "r:5"}) recorder().designEvent(id);
  clearLog();
  engine().store().save();
  EXPECT_EQ(outboxIds(), (std::vector<std::string>{"r:3", "r:4", "r:5"}));
  EXPECT_TRUE(logContains("dropped the 2 oldest"));

  // The next process counts what the outbox already holds.
  restartEngine();
  // The limit is set on the recorder, not stored with the outbox, so the new one needs it again.
  // Three records on disk plus s:1 make four, and r:3 goes.
  recorder().setOutboxLimit(3);
  recorder().initialize();
  recorder().designEvent("s:1");
  clearLog();
  engine().quit();
  EXPECT_EQ(outboxIds(), (std::vector<std::string>{"r:4", "r:5", "s:1"}));
  EXPECT_TRUE(logContains("dropped the 1 oldest"));
}

TEST_F(AnalyticsRecorderTest, WaitingRecordsPastTheLimitAreReportedWhenDropped) {
  recorder().setOutboxLimit(2);
  for (const char* id : {"w:1", "w:2", "w:3"}) recorder().designEvent(id);
  // The limit already holds in memory: w:1 is gone before initialisation. The log is cleared after
  // that, so the loss must be reported by initialize().
  EXPECT_EQ(recorder().records().size(), 2u);
  clearLog();
  recorder().initialize();
  EXPECT_EQ(outboxIds(), (std::vector<std::string>{"w:2", "w:3"}));
  EXPECT_TRUE(logContains("dropped the 1 oldest"));
}

TEST_F(AnalyticsRecorderTest, AFailedWriteKeepsTheRecordsForTheNextFlush) {
  std::filesystem::create_directories(recorder().outboxFile());  // blocks the file
  recorder().initialize();
  recorder().designEvent("kept:1");
  clearLog();
  recorder().flush();
  EXPECT_TRUE(logContains("cannot write the outbox"));

  std::filesystem::remove(recorder().outboxFile());
  // No event is added between the two flushes, so kept:1 can only come from memory, and it must
  // appear once.
  recorder().flush();
  EXPECT_EQ(outboxIds(), (std::vector<std::string>{"kept:1"}));
}

TEST_F(AnalyticsRecorderTest, AnOutboxCutOffMidLineKeepsTheNextRecordOnItsOwnLine) {
  std::filesystem::create_directories(recorder().outboxFile().parent_path());
  {
    std::ofstream cut(recorder().outboxFile(), std::ios::binary);
    cut << R"({"session":"old","seq":1,"kind":"design","eventId":"Done:1"})" << '\n'
        << R"({"session":"old","seq":2,"ki)";  // the previous run stopped while writing
  }
  recorder().initialize();
  recorder().designEvent("After:1");
  recorder().flush();

  std::ifstream in(recorder().outboxFile());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["eventId"], "Done:1");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["eventId"], "After:1");
}

TEST_F(AnalyticsRecorderTest, ADamagedOutboxIsSetAsideWholeAndSaidSo) {
  const auto file = recorder().outboxFile();
  std::filesystem::create_directories(file.parent_path());
  // Unlike a cut-off tail, the bad line here ends in a newline, and that makes the recorder start
  // a new outbox instead of appending to this one.
  const std::string damaged =
      "{\"session\":\"old\",\"seq\":1,\"kind\":\"design\",\"eventId\":\"Done:1\"}\n"
      "\x01\x02 not a record\n";
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // initialize() looks at them.
  std::ofstream(file, std::ios::binary) << damaged;
  recorder().initialize();
  recorder().designEvent("After:1");
  recorder().flush();

  EXPECT_EQ(outboxIds(), std::vector<std::string>{"After:1"});
  EXPECT_TRUE(logContains("is damaged (line 2 is not a record); set aside as"));
  std::vector<std::filesystem::path> asides;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().starts_with("analytics_outbox.jsonl.unreadable-"))
      asides.push_back(entry.path());
  ASSERT_EQ(asides.size(), 1u);
  std::ifstream in(asides.front(), std::ios::binary);
  // Compared byte for byte: the good first record must move aside with the rest, not be salvaged
  // into the new outbox.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

// The settings file is read once per process (before main), so each file gets a process of its
// own, started with SP_ASSETS naming the file's folder.
TEST(AnalyticsOutboxLimitTest, OutOfRangeSettingIsClampedAndNamed) {
  // This style starts the test program afresh for each child, so settings are read again with the
  // new SP_ASSETS. A plain fork would inherit the values this process has already read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* limit;
    std::int64_t expected;
  };
  // 1e300 does not fit a 64-bit integer and must end at the maximum, -40 is raised to 1, and 250
  // passes unchanged.
  for (const Case c :
       {Case{"1e300", AnalyticsRecorder::kMaxOutboxLimit}, Case{"-40", 1}, Case{"250", 250}}) {
    // Named without the process id: the child processes run this loop too.
    const auto dir = std::filesystem::temp_directory_path() / "sp-outbox-limit-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json") << R"({"analytics": {"outboxLimit": )" << c.limit << "}}";
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string assets = std::getenv("SP_ASSETS") ? std::getenv("SP_ASSETS") : "";
    setenv("SP_ASSETS", dir.c_str(), 1);
    // Expectations failing in the child would not reach this process, so the outcome travels as
    // the exit code: 0 needs the expected limit and, for a clamped value, a log line naming the
    // setting.
    EXPECT_EXIT(
        {
          setLogEcho(false);
          EngineConfig config;
          config.dataDir = dir / "data";
          Engine engine(config);
          const auto limit = engine.system<AnalyticsRecorder>().outboxLimit();
          const bool named = c.expected == 250 || logContains("analytics.outboxLimit");
          std::exit(static_cast<std::int64_t>(limit) == c.expected && named ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.limit;
    setenv("SP_ASSETS", assets.c_str(), 1);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace sp
