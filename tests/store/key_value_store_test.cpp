/*
 * Exercises the store through its public calls and a real file in a temporary folder. Most tests
 * write through one store, let it go out of scope and open another on the same folder, so the
 * second reads from the file and shows what was really persisted. Changes are visible at once in
 * the store that made them, but reach the file only through a successful save; the tests cover
 * that line for values, deletes, type changes and the death of the process.
 */
#include "platform/store/key_value_store.h"
#include "platform/engine/log.h"
#include "store/store_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <memory>

namespace sp {
namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  // Clearing the log first means a later logContains() can match only lines from the current test.
  void SetUp() override {
    setLogEcho(false);
    clearLog();
  }
  std::unique_ptr<KeyValueStore> open() { return std::make_unique<KeyValueStore>(dir.path()); }

  // As a fixture member it outlives the stores, which are locals of the test bodies.
  test::TempDir dir;
};

TEST_F(KeyValueStoreTest, CreatesFolderAndFile) {
  const auto nested = dir.path() / "a" / "b";
  KeyValueStore store(nested);
  EXPECT_EQ(store.file(), nested / "store.sqlite3");
  EXPECT_TRUE(std::filesystem::exists(store.file()));
  EXPECT_FALSE(store.hasKey("anything"));
}

TEST_F(KeyValueStoreTest, ValuesAndOddKeysSurviveReopen) {
  // The length is passed because construction from a plain C string would stop at the NUL and give
  // just "a".
  const std::string withNul("a\0b", 3);
  const std::string sqlKey = "x'); DROP TABLE entries; --";
  {
    auto store = open();
    store->setInt("currency", 1250);
    store->setInt("min", std::numeric_limits<int>::min());
    store->setInt("max", std::numeric_limits<int>::max());
    store->setFloat("volume", 0.15f);
    store->setFloat("tiny", std::numeric_limits<float>::denorm_min());
    store->setFloat("huge", std::numeric_limits<float>::infinity());
    store->setString("when", "2024-05-01T10:00:00.0000000+00:00");
    store->setString("empty", "");
    store->setString("nul", withNul);
    store->setString(sqlKey, "' OR 1=1; --");
    store->setString("\"quoted\" key", "Reiter \"Ünal\" %_*");
    store->setInt("", 7);
    ASSERT_TRUE(store->save());
  }
  auto store = open();
  EXPECT_EQ(store->getInt("currency"), 1250);
  EXPECT_EQ(store->getInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->getInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store->getFloat("volume"), 0.15f);
  EXPECT_EQ(store->getFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store->getFloat("huge"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store->getString("when"), "2024-05-01T10:00:00.0000000+00:00");
  EXPECT_TRUE(store->hasKey("empty"));
  // A stored empty string is a value, so the default is not used; only a missing key or one of
  // another type yields it.
  EXPECT_EQ(store->getString("empty", "def"), "");
  EXPECT_EQ(store->getString("nul"), withNul);
  EXPECT_EQ(store->getString(sqlKey), "' OR 1=1; --");
  EXPECT_EQ(store->getString("\"quoted\" key"), "Reiter \"Ünal\" %_*");
  EXPECT_EQ(store->getInt(""), 7);
  // The SQL-like key begins with x and a quote; finding no key "x" shows that it was not cut off
  // at the quote.
  EXPECT_FALSE(store->hasKey("x"));
}

TEST_F(KeyValueStoreTest, OnlySavedWritesSurviveDestruction) {
  {
    auto store = open();
    store->setInt("kept", 1);
    store->setInt("overwritten", 1);
    store->setInt("deleted", 1);
    ASSERT_TRUE(store->save());
    store->setInt("lost", 2);
    store->setInt("overwritten", 2);
    store->deleteKey("deleted");
    // The store's own view is now empty, yet none of this was saved, so the reopened store finds
    // the three keys as they were at the save.
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("kept"));
  }
  auto store = open();
  EXPECT_EQ(store->getInt("kept"), 1);
  EXPECT_EQ(store->getInt("overwritten"), 1);
  EXPECT_EQ(store->getInt("deleted"), 1);
  EXPECT_FALSE(store->hasKey("lost"));
}

TEST_F(KeyValueStoreTest, ProcessDeathKeepsOnlySavedWrites) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  // The child reports through its exit code instead of assertions, since a failed ASSERT would
  // return into the test runner and carry on there as a second process.
  if (child == 0) {
    KeyValueStore store(dir.path());
    store.setInt("saved", 5);
    if (!store.save() || !store.flush()) _exit(3);
    store.setInt("unsaved", 6);
    store.setInt("saved", 7);
    // _exit runs no destructors, so the store gets no chance to tidy up or write anything on the
    // way out.
    _exit(0);
  }
  int status = 0;
  // Waiting first ensures the child is gone before its file is opened here.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto store = open();
  EXPECT_EQ(store->getInt("saved"), 5);
  EXPECT_FALSE(store->hasKey("unsaved"));
}

TEST_F(KeyValueStoreTest, DeletesReachTheFile) {
  {
    auto store = open();
    store->setInt("a", 1);
    store->setInt("b", 2);
    store->setInt("c", 3);
    ASSERT_TRUE(store->save());
    store->deleteKey("a");
    // Deleting a key that does not exist is harmless and does not spoil the save.
    store->deleteKey("never-there");
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("a", -1), -1);
    ASSERT_TRUE(store->save());
  }
  {
    auto store = open();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_TRUE(store->hasKey("b"));
    // Order within one unsaved batch counts: the clear removes b and the old c, the new c is
    // deleted again, and d, set after the clear, is all that is left.
    store->deleteAll();
    store->setInt("c", 30);
    store->deleteKey("c");
    store->setInt("d", 4);
    ASSERT_TRUE(store->save());
  }
  auto store = open();
  EXPECT_FALSE(store->hasKey("b"));
  EXPECT_FALSE(store->hasKey("c"));
  EXPECT_EQ(store->getInt("d"), 4);
}

TEST_F(KeyValueStoreTest, KeyHoldsOneTypeAndOtherTypesReadAsDefault) {
  {
    auto store = open();
    store->setInt("n", 3);
    EXPECT_EQ(store->getFloat("n", 1.5f), 1.5f);
    EXPECT_EQ(store->getString("n", "def"), "def");
    // Setting another type replaces the value, so the int 3 is gone rather than kept beside the
    // float.
    store->setFloat("n", 2.5f);
    EXPECT_EQ(store->getInt("n", -1), -1);
    ASSERT_TRUE(store->save());
    store->setString("n", "text");
    ASSERT_TRUE(store->save());
  }
  auto store = open();
  EXPECT_EQ(store->getString("n"), "text");
  EXPECT_EQ(store->getInt("n", -1), -1);
  EXPECT_EQ(store->getFloat("n", -1), -1);
}

TEST_F(KeyValueStoreTest, NanIsRefused) {
  auto store = open();
  store->setFloat("f", 1);
  // The refused write leaves the earlier value 1 in place; infinity, by contrast, is accepted.
  store->setFloat("f", std::nanf(""));
  EXPECT_EQ(store->getFloat("f"), 1);
  EXPECT_TRUE(logContains("refused to store NaN under key \"f\""));
}

TEST_F(KeyValueStoreTest, ListenersRunAfterEachSuccessfulSave) {
  auto store = open();
  int calls = 0;
  int nested = 0;
  store->addSaveListener([&] { ++calls; });
  store->addSaveListener([&] {
    // A listener may save again and add listeners without looping or invalidating the list.
    store->setInt("from-listener", calls);
    EXPECT_TRUE(store->save());
    store->addSaveListener([&] { ++nested; });
  });
  ASSERT_TRUE(store->save());
  // The save made inside the second listener succeeds without running the listeners again,
  // otherwise calls would be 2 or more. The listener added during this round has to wait for the
  // next one, hence nested is 0.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(nested, 0);
  EXPECT_FALSE(store->hasPendingChanges());
  // Nothing is pending here, but the save still counts as successful and runs the listeners. The
  // one added in the first round now runs once; the one added in this round does not.
  ASSERT_TRUE(store->save());
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(nested, 1);
}

}  // namespace
}  // namespace sp
