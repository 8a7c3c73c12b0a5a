#include "platform/store/save_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sp {
namespace {

using ::testing::ElementsAre;

// A save of integers written as "key=value" and deletes as "key-"; "clear" first for a clear.
SaveBatch batch(std::vector<std::pair<std::string, std::optional<int>>> changes,
                bool clearAll = false) {
  SaveBatch b;
  b.clearAll = clearAll;
  for (auto& [key, value] : changes)
    b.changes.emplace(key, value ? std::optional<StoredValue>(*value) : std::nullopt);
  return b;
}

std::string text(const SaveBatch& b) {
  std::string out = b.clearAll ? "clear" : "";
  for (const auto& [key, value] : b.changes) {
    if (!out.empty()) out += ' ';
    // std::get<int> throws for any other stored type, so this suits only the integer batches built
    // by batch().
    out += value ? key + "=" + std::to_string(std::get<int>(*value)) : key + "-";
  }
  return out;
}

// Records every commit it is asked for; fails the calls whose number (from 1) is in `failing`,
// and takes `delay` over each.
struct FakeFile {
  std::vector<int> failing;
  std::chrono::milliseconds delay{0};
  std::mutex mutex;
  std::vector<std::string> commits;
  int calls = 0;

  // The callback holds a pointer to this object, so a FakeFile must outlive its writer; the tests
  // declare it first for that reason.
  SaveWriter::Commit commit() {
    return [this](const SaveBatch& b) -> std::optional<std::string> {
      std::this_thread::sleep_for(delay);
      std::lock_guard lock(mutex);
      // Recorded before the outcome is decided, so failed attempts appear in the list too.
      commits.push_back(text(b));
      if (std::find(failing.begin(), failing.end(), ++calls) != failing.end())
        return "the disk is full";
      return std::nullopt;
    };
  }
};

TEST(SaveWriterTest, CommitsEachSaveInTheOrderHandedOver) {
  FakeFile file;
  file.delay = std::chrono::milliseconds(5);  // the later saves queue behind the first
  SaveWriter writer(file.commit());
  writer.hand(batch({{"a", 1}}));
  writer.hand(batch({{"a", 2}, {"b", 1}}));
  writer.hand(batch({{"a", std::nullopt}}));
  writer.waitIdle();
  // Queued saves are not merged while they succeed: three batches give three commits, even though
  // all touch key a.
  EXPECT_THAT(file.commits, ElementsAre("a=1", "a=2 b=1", "a-"));
  EXPECT_FALSE(writer.holdsFailedChanges());
  EXPECT_TRUE(writer.takeFailures().empty());
}

struct JoinCase {
  const char* name;
  SaveBatch failed, next;
  const char* joined;
};

// A failed save's changes go with the next save, as if both had been made as one.
TEST(SaveWriterTest, FailedSaveIsWrittenWithTheNext) {
  const JoinCase cases[] = {
      {"later value wins", batch({{"a", 1}, {"b", 1}}), batch({{"a", 2}}), "a=2 b=1"},
      {"later delete wins", batch({{"a", 1}}), batch({{"a", std::nullopt}}), "a-"},
      {"later value after a delete", batch({{"a", std::nullopt}}), batch({{"a", 3}}), "a=3"},
      {"later clear drops what came before", batch({{"a", 1}}), batch({{"b", 2}}, true),
       "clear b=2"},
      {"earlier clear is kept", batch({{"a", 1}}, true), batch({{"b", 2}}), "clear a=1 b=2"},
      {"empty save retries", batch({{"a", 1}}), batch({}), "a=1"},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFile file;
    file.failing = {1};
    SaveWriter writer(file.commit());
    // Taken from the failed batch by itself, since the failure is collected before the next one is
    // handed over.
    const std::size_t kept = c.failed.size();
    writer.hand(c.failed);
    writer.waitIdle();
    EXPECT_TRUE(writer.holdsFailedChanges());
    const auto failures = writer.takeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].what, "the disk is full");
    EXPECT_EQ(failures[0].changesKept, kept);
    EXPECT_TRUE(writer.takeFailures().empty()) << "each failure is told once";

    writer.hand(c.next);
    writer.waitIdle();
    ASSERT_EQ(file.commits.size(), 2u);
    // Entry 0 is the failed attempt and entry 1 the retry, which carries both batches. With a=1
    // b=1 failed and a=2 next, it reads "a=2 b=1".
    EXPECT_EQ(file.commits[1], c.joined);
    EXPECT_FALSE(writer.holdsFailedChanges());
  }
}

TEST(SaveWriterTest, FailuresInARowKeepJoiningUntilOneLands) {
  FakeFile file;
  file.failing = {1, 2};
  SaveWriter writer(file.commit());
  writer.hand(batch({{"a", 1}}));
  writer.hand(batch({{"b", 1}}));
  writer.hand(batch({{"c", 1}}));
  writer.waitIdle();
  EXPECT_THAT(file.commits, ElementsAre("a=1", "a=1 b=1", "a=1 b=1 c=1"));
  // One failure is reported per failed commit, not per batch still waiting: the first attempt held
  // a, the second a and b, and the third wrote all three.
  EXPECT_EQ(writer.takeFailures().size(), 2u);
  EXPECT_FALSE(writer.holdsFailedChanges());
}

TEST(SaveWriterTest, DestructionWaitsForEverySaveHandedOver) {
  FakeFile file;
  file.delay = std::chrono::milliseconds(10);
  {
    SaveWriter writer(file.commit());
    // There is no waitIdle() here. With 10 ms per commit, saves are very likely still queued when
    // the scope ends, so the destructor itself has to see them through.
    for (int i = 1; i <= 3; ++i) writer.hand(batch({{"round", i}}));
  }
  EXPECT_THAT(file.commits, ElementsAre("round=1", "round=2", "round=3"));
}

}  // namespace
}  // namespace sp
