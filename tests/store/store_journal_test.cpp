#include "platform/engine/log.h"
#include "platform/store/key_value_store.h"
#include "store/store_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace sp {
namespace {

class StoreJournalTest : public ::testing::Test {
 public:
  void SetUp() override {
    setLogEcho(false);
    clearLog();
  }
  std::filesystem::path storeFile() const { return dir.path() / KeyValueStore::kFileName; }
  void exec(const char* sql) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // Runs `sql` on the store file through a connection of its own; returns the first column of
  // the first row, if any.
  std::string query(const char* sql) const {
    sqlite3* db = nullptr;
    std::string first;
    EXPECT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
      if (first.empty() && sqlite3_column_text(statement, 0) != nullptr)
        first = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return first;
  }

  test::TempDir dir;
};

TEST_F(StoreJournalTest, NewStoreKeepsAWriteAheadLog) {
  KeyValueStore store(dir.path());
  EXPECT_EQ(query("PRAGMA journal_mode"), "wal");
  EXPECT_FALSE(logContains("write-ahead log"));
  // Full syncing, so that a finished save also survives a power cut.
  EXPECT_EQ(store.syncLevel(), 2);
}

// A store written by an earlier build, on the rollback journal, keeps its progress and is
// switched to the log on its first open.
TEST_F(StoreJournalTest, StoreOnTheRollbackJournalOpensAndSwitches) {
  exec(
      "PRAGMA journal_mode = DELETE; BEGIN;"
      "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
      "PRAGMA user_version = 1; COMMIT;"
      "INSERT INTO entries VALUES('currency', 900), ('volume', 0.5), ('name', 'Rider')");
  ASSERT_EQ(query("PRAGMA journal_mode"), "delete");
  {
    KeyValueStore store(dir.path());
    EXPECT_EQ(store.getInt("currency"), 900);
    EXPECT_EQ(store.getFloat("volume"), 0.5f);
    EXPECT_EQ(store.getString("name"), "Rider");
    EXPECT_EQ(query("PRAGMA journal_mode"), "wal");
    store.setInt("currency", 1400);
    store.deleteKey("name");
    ASSERT_TRUE(store.save());
    ASSERT_TRUE(store.flush());
    // Seen from outside while the store is still open: the save is in the file once landed.
    EXPECT_EQ(query("SELECT value FROM entries WHERE key = 'currency'"), "1400");
  }
  KeyValueStore reopened(dir.path());
  EXPECT_EQ(reopened.getInt("currency"), 1400);
  EXPECT_FALSE(reopened.hasKey("name"));
  EXPECT_EQ(reopened.getFloat("volume"), 0.5f);
}

// Another program reading the old file at the moment it opens keeps it from switching: the store
// works on in the old mode and switches at a later open.
TEST_F(StoreJournalTest, StoreThatCannotSwitchYetKeepsWorking) {
  exec(
      "PRAGMA journal_mode = DELETE;"
      "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
      "PRAGMA user_version = 1; INSERT INTO entries VALUES('currency', 900)");
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(storeFile().c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM entries", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    KeyValueStore store(dir.path());
    sqlite3_close_v2(reader);
    EXPECT_TRUE(logContains("cannot switch to the write-ahead log"));
    EXPECT_EQ(store.getInt("currency"), 900);
    EXPECT_EQ(query("PRAGMA journal_mode"), "delete");
    store.setInt("currency", 1000);
    ASSERT_TRUE(store.save());
  }
  // The next game on the folder, once this one has closed it.
  EXPECT_EQ(KeyValueStore(dir.path()).getInt("currency"), 1000);
  EXPECT_EQ(query("PRAGMA journal_mode"), "wal");
}

// The statements prepared at open serve save after save, through deletes and a clear.
TEST_F(StoreJournalTest, ManySavesOnOneOpenKeepTheLastState) {
  {
    KeyValueStore store(dir.path());
    for (int round = 0; round < 50; ++round) {
      store.setInt("round", round);
      store.setString("text" + std::to_string(round % 5), std::string(round, 'x'));
      if (round % 7 == 0) store.deleteKey("text1");
      if (round == 30) store.deleteAll();
      ASSERT_TRUE(store.save()) << round;
    }
  }
  KeyValueStore reopened(dir.path());
  EXPECT_EQ(reopened.getInt("round"), 49);
  EXPECT_EQ(reopened.getString("text0"), std::string(45, 'x'));
  EXPECT_FALSE(reopened.hasKey("text1"));  // deleted in the last round
  EXPECT_EQ(reopened.getString("text4"), std::string(49, 'x'));
}

// A save of several keys is one transaction: when the write of the second key fails (a trigger
// planted in the file aborts it), the first key's new value must not be in the file either, and
// both changes are kept for the next save.
TEST_F(StoreJournalTest, SaveOfSeveralKeysIsAllOrNothing) {
  KeyValueStore store(dir.path());
  store.setInt("a", 1);
  store.setInt("b", 1);
  ASSERT_TRUE(store.save());
  ASSERT_TRUE(store.flush());
  exec(
      "CREATE TRIGGER planted BEFORE INSERT ON entries WHEN NEW.key = 'b' "
      "BEGIN SELECT RAISE(ABORT, 'planted fault'); END;");
  store.setInt("a", 2);
  store.setInt("b", 2);
  EXPECT_TRUE(store.save()) << "handed to the writer";
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(logContains("planted fault"));
  EXPECT_TRUE(store.hasPendingChanges());
  EXPECT_EQ(query("SELECT value FROM entries WHERE key = 'a'"), "1");
  EXPECT_EQ(query("SELECT value FROM entries WHERE key = 'b'"), "1");

  exec("DROP TRIGGER planted");
  EXPECT_TRUE(store.save());
  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(store.hasPendingChanges());
  EXPECT_EQ(query("SELECT value FROM entries WHERE key = 'a'"), "2");
  EXPECT_EQ(query("SELECT value FROM entries WHERE key = 'b'"), "2");
}

}  // namespace
}  // namespace sp
