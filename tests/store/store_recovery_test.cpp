/*
 * Opens a KeyValueStore on files it cannot read, cannot write or can only partly use, and checks
 * that progress is neither lost nor overwritten. The tests prepare the SQLite file from outside
 * the store, as raw bytes or through a separate connection, then open a store on the same folder
 * and look at its values, the log and the files set aside. The damaged files form a table of cases
 * that run through one shared test body. Many stores sit in an inner block because closing them is
 * what ends their work on the file before the test reads or alters it.
 */
#include "platform/engine/log.h"
#include "platform/store/key_value_store.h"
#include "store/store_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <vector>

namespace sp {
namespace {

// Runs all statements of `sql` in turn and stops at the first error. A failed ASSERT leaves only
// this helper: the calling test is marked failed but goes on.
void execSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The members are public because the lambdas of the case table reach them from outside, through a
// StoreRecoveryTest reference.
class StoreRecoveryTest : public ::testing::Test {
 public:
  void SetUp() override {
    setLogEcho(false);
    // The log is not part of the fixture, so a line left by an earlier test could otherwise
    // satisfy a logContains check.
    clearLog();
  }
  std::filesystem::path storeFile() const { return dir.path() / KeyValueStore::kFileName; }
  std::vector<std::filesystem::path> backups() const {
    // The whole name has to match: eight digits, T, six digits, Z, and possibly a number such as
    // -1. The store file and its -wal or -journal companions therefore do not count as backups.
    static const std::regex name(R"(store\.sqlite3\.unreadable-\d{8}T\d{6}Z(-\d+)?)");
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
    return found;
  }
  // Returns the bytes of a closed store and removes the file, so that the caller can write a
  // damaged copy in its place. The values alone take 500 * 40 = 20000 bytes, which spreads the
  // table over several pages.
  std::string storeWithManyKeys() {
    {
      KeyValueStore store(dir.path());
      for (int i = 0; i < 500; ++i)
        store.setString("key" + std::to_string(i), std::string(40, 'v'));
      EXPECT_TRUE(store.save());
    }
    std::string bytes = test::readFile(storeFile());
    std::filesystem::remove(storeFile());
    return bytes;
  }

  test::TempDir dir;
};

// `make` puts the damaged file into the fixture's folder before the store opens it. `name` becomes
// part of the test's name, so it must be unique and hold only letters and digits.
struct UnreadableCase {
  const char* name;
  std::function<void(StoreRecoveryTest&)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.name;
}

class UnreadableFileTest : public StoreRecoveryTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, IsMovedAsideAndPlayContinuesOnEmptyStore) {
  GetParam().make(*this);
  // Taken before the store opens the file, to prove below that the backup is the same file byte
  // for byte.
  const std::string original = test::readFile(storeFile());
  {
    KeyValueStore store(dir.path());
    // "key1" and "old" are keys the cases plant; finding either would mean that rows of the
    // damaged file were taken over.
    EXPECT_FALSE(store.hasKey("key1"));
    EXPECT_FALSE(store.hasKey("old"));
    store.setInt("fresh", 1);
    EXPECT_TRUE(store.save());
  }
  const auto found = backups();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(test::readFile(found[0]), original);
  EXPECT_TRUE(logContains(storeFile().string()));
  EXPECT_TRUE(logContains(found[0].string()));
  KeyValueStore reopened(dir.path());
  EXPECT_EQ(reopened.getInt("fresh"), 1);
  // Still one backup: the fresh store written above has to open as a good one, not be set aside in
  // its turn.
  EXPECT_EQ(backups().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileTest,
    ::testing::Values(
        UnreadableCase{"Garbage",
                       [](StoreRecoveryTest& t) {
                         test::writeFile(t.storeFile(), "saddle\n\x01\x02 not a database");
                       }},
        UnreadableCase{"ForeignTable",
                       [](StoreRecoveryTest& t) {
                         execSql(t.storeFile(),
                                 "CREATE TABLE other(x); INSERT INTO other VALUES(1)");
                       }},
        UnreadableCase{"NewerLayout",
                       [](StoreRecoveryTest& t) {
                         // The columns are those of the TriggerOnSave case; what differs is
                         // user_version, 9 here against 1 in the cases below.
                         execSql(t.storeFile(),
                                 "CREATE TABLE entries(key TEXT PRIMARY KEY, value);"
                                 "INSERT INTO entries VALUES('old', 1); PRAGMA user_version = 9");
                       }},
        // Layouts that would take saves without keeping them: each save adding a row beside the
        // old one, two keys merging, or a stored float coming back as an integer.
        UnreadableCase{"KeyNotUnique",
                       [](StoreRecoveryTest& t) {
                         execSql(t.storeFile(),
                                 "CREATE TABLE entries(key TEXT NOT NULL, value NOT NULL);"
                                 "INSERT INTO entries VALUES('old', 1); PRAGMA user_version = 1");
                       }},
        UnreadableCase{"KeyUniqueIgnoringCase",
                       [](StoreRecoveryTest& t) {
                         // Under NOCASE, "Coins" and "coins" are one key, so saving the second
                         // would replace the first.
                         execSql(t.storeFile(),
                                 "CREATE TABLE entries(key TEXT PRIMARY KEY COLLATE NOCASE, value);"
                                 "INSERT INTO entries VALUES('old', 1); PRAGMA user_version = 1");
                       }},
        UnreadableCase{"KeyUniqueWithOtherColumn",
                       [](StoreRecoveryTest& t) {
                         // The pair is unique, not the key: ('old', 1) and ('old', 2) could stand
                         // side by side.
                         execSql(t.storeFile(),
                                 "CREATE TABLE entries(key TEXT, value, PRIMARY KEY(key, value));"
                                 "INSERT INTO entries VALUES('old', 1); PRAGMA user_version = 1");
                       }},
        UnreadableCase{"TypedValue",
                       [](StoreRecoveryTest& t) {
                         // INTEGER affinity turns a stored 2.0 into the integer 2, while 0.5 would
                         // stay a float.
                         execSql(t.storeFile(),
                                 "CREATE TABLE entries(key TEXT PRIMARY KEY, value INTEGER);"
                                 "INSERT INTO entries VALUES('old', 1); PRAGMA user_version = 1");
                       }},
        UnreadableCase{"TriggerOnSave",
                       [](StoreRecoveryTest& t) {
                         // The trigger exists before the INSERT, so it already deletes the 'old'
                         // row here. The table is empty when the store opens it, and only the
                         // schema shows the trouble.
                         execSql(t.storeFile(),
                                 "CREATE TABLE entries(key TEXT PRIMARY KEY, value);"
                                 "CREATE TRIGGER undo AFTER INSERT ON entries BEGIN "
                                 "DELETE FROM entries; END;"
                                 "INSERT INTO entries VALUES('old', 1); PRAGMA user_version = 1");
                       }},
        UnreadableCase{"KeysOutOfOrder",
                       [](StoreRecoveryTest& t) {
                         {
                           KeyValueStore store(t.dir.path());
                           for (const char* key : {"key1", "key2", "key3", "key4"})
                             store.setInt(key, 1);
                           ASSERT_TRUE(store.save());
                         }
                         // Same length, so the pages stay whole; only the order breaks.
                         std::string bytes = test::readFile(t.storeFile());
                         // SQLite keeps text as plain bytes, so the key can be found in the file.
                         // As "zzz2" it keeps its place before "key3" although it now sorts after
                         // "key4".
                         const auto at = bytes.find("key2");
                         ASSERT_NE(at, std::string::npos);
                         bytes.replace(at, 4, "zzz2");
                         test::writeFile(t.storeFile(), bytes);
                       }},
        UnreadableCase{"DamagedPages",
                       [](StoreRecoveryTest& t) {
                         std::string bytes = t.storeWithManyKeys();
                         // More than 12288 bytes, so that there are several pages after the first
                         // one to damage.
                         ASSERT_GT(bytes.size(), 3 * 4096u);
                         // Starts after the first 4096 bytes, which leaves the SQLite header
                         // intact: the file still presents itself as a database. The pattern is
                         // fixed, so a failure repeats; byte 4096 becomes 4096 * 131 % 251 = 189.
                         for (std::size_t i = 4096; i < bytes.size(); ++i)
                           bytes[i] = static_cast<char>(i * 131 % 251);
                         test::writeFile(t.storeFile(), bytes);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// Both files are usually set aside within the same second, when the time in the name alone cannot
// tell them apart. The contents are sorted because a directory is listed in no set order.
TEST_F(StoreRecoveryTest, EarlierBackupIsNeverOverwritten) {
  for (const char* garbage : {"first garbage", "second garbage"}) {
    test::writeFile(storeFile(), garbage);
    KeyValueStore store(dir.path());
  }
  std::vector<std::string> contents;
  for (const auto& backup : backups()) contents.push_back(test::readFile(backup));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(StoreRecoveryTest, RowsOfUnknownTypeAreSkipped) {
  {
    KeyValueStore store(dir.path());
    store.setInt("good", 1);
    ASSERT_TRUE(store.save());
  }
  // None of these fits what the store holds: a blob, 4294967296 (2 to the power 32, too large for
  // a 32-bit int) and 1e300 (far above a float's maximum of about 3.4e38).
  execSql(storeFile(),
          "INSERT INTO entries VALUES('blob', x'00'), ('big', 4294967296), ('far', 1e300)");
  KeyValueStore store(dir.path());
  EXPECT_EQ(store.getInt("good"), 1);
  for (const char* key : {"blob", "big", "far"}) {
    EXPECT_FALSE(store.hasKey(key)) << key;
    EXPECT_TRUE(logContains(fmt::format("ignored key \"{}\"", key))) << key;
  }
  // A few odd rows do not make the file unreadable; the good key stays in use.
  EXPECT_TRUE(backups().empty());
  // A skipped key can still be set, and the new value has to replace the odd row in the file.
  store.setFloat("far", 2);
  ASSERT_TRUE(store.save());
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(KeyValueStore(dir.path()).getFloat("far"), 2);
}

// save() only hands the changes to the writer, so it returns true even here; the failed write
// shows in flush().
TEST_F(StoreRecoveryTest, FailedSaveKeepsChangesForTheNextSave) {
  KeyValueStore store(dir.path());
  int saves = 0;
  store.addSaveListener([&] { ++saves; });
  store.setInt("kept", 1);
  ASSERT_TRUE(store.save());
  ASSERT_TRUE(store.flush());
  store.setInt("later", 2);
  store.deleteKey("kept");
  // Another program holding the file's write lock makes the save fail once the wait for it ends.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(storeFile().c_str(), &holder), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would wait until the first write and
  // block nothing.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  clearLog();
  EXPECT_TRUE(store.save()) << "handed to the writer";
  EXPECT_EQ(saves, 2) << "listeners run as the save is handed over";
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(logContains("Saving the key-value store"));
  // The two are the new "later" and the deletion of "kept".
  EXPECT_TRUE(logContains("2 changes kept for the next save"));
  EXPECT_TRUE(store.hasPendingChanges());

  sqlite3_close_v2(holder);  // ends its transaction without a change
  {
    // Reads the file itself, since the first store's memory already holds the unsaved changes.
    KeyValueStore onDisk(dir.path(), KeyValueStore::Access::ReadOnly);
    EXPECT_EQ(onDisk.getInt("kept"), 1);
    EXPECT_FALSE(onDisk.hasKey("later"));
  }
  // The next save writes the failed one's changes with its own.
  store.setInt("next", 3);
  EXPECT_TRUE(store.save());
  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(store.hasPendingChanges());
  KeyValueStore reopened(dir.path());
  EXPECT_EQ(reopened.getInt("later"), 2);
  EXPECT_EQ(reopened.getInt("next"), 3);
  EXPECT_FALSE(reopened.hasKey("kept"));
}

TEST_F(StoreRecoveryTest, FolderThatCannotBeCreatedRetriesOnSave) {
  const auto blocker = dir.path() / "blocker";
  test::writeFile(blocker, "a file where the folder should be");
  // The parent of "data" is a plain file, so the folder cannot be made. Unlike a locked file, this
  // makes save() itself return false.
  KeyValueStore store(blocker / "data");
  store.setInt("coins", 40);
  EXPECT_FALSE(store.save());
  EXPECT_EQ(store.getInt("coins"), 40);
  EXPECT_FALSE(store.flush()) << "the refused save has not landed";
  std::filesystem::remove(blocker);
  EXPECT_TRUE(store.save());
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(KeyValueStore(blocker / "data").getInt("coins"), 40);
}

// Opened read-only, the store reads the saved progress and touches nothing: no save, no log
// files beside it, an unreadable file left where it is.
TEST_F(StoreRecoveryTest, ReadOnlyReadsTheProgressAndChangesNoFile) {
  {
    KeyValueStore store(dir.path());
    store.setInt("currency", 900);
    ASSERT_TRUE(store.save());
  }
  const std::string before = test::readFile(storeFile());
  {
    KeyValueStore store(dir.path(), KeyValueStore::Access::ReadOnly);
    EXPECT_TRUE(store.readOnly());
    EXPECT_EQ(store.getInt("currency"), 900);
    store.setInt("currency", 5);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store.getInt("currency"), 5) << "the session goes on with its changes in memory";
  }
  EXPECT_EQ(test::readFile(storeFile()), before);
  // Companion files SQLite would create for a write-ahead log or a rollback journal.
  for (const char* suffix : {"-wal", "-shm", "-journal"})
    EXPECT_FALSE(std::filesystem::exists(storeFile().string() + suffix)) << suffix;
  EXPECT_TRUE(logContains("opened read-only as asked; progress will not be saved"));

  test::writeFile(storeFile(), "not a database at all, and long enough to be looked at......");
  KeyValueStore unreadable(dir.path(), KeyValueStore::Access::ReadOnly);
  EXPECT_FALSE(unreadable.hasKey("currency"));
  EXPECT_TRUE(backups().empty()) << "nothing is moved aside in a folder that is not written";
  EXPECT_TRUE(logContains("cannot read"));
}

TEST_F(StoreRecoveryTest, FileThatCouldNotBeReadAtStartIsNotWrittenOver) {
  {
    KeyValueStore store(dir.path());
    store.setInt("currency", 900);
    ASSERT_TRUE(store.save());
  }
  const auto journal = std::filesystem::path(storeFile().string() + "-journal");
  // A folder where SQLite expects its rollback journal makes the open fail though the database is
  // intact. It goes away right after the constructor, so by the time of the save the file could be
  // written again.
  std::filesystem::create_directory(journal);
  KeyValueStore store(dir.path());
  std::filesystem::remove(journal);
  EXPECT_FALSE(store.hasKey("currency"));
  store.setInt("currency", 0);
  // The store started empty without having seen the 900 on disk, so saving its 0 would wipe real
  // progress.
  EXPECT_FALSE(store.save());
  EXPECT_TRUE(logContains("not writing over it"));
  EXPECT_EQ(KeyValueStore(dir.path()).getInt("currency"), 900);
  EXPECT_TRUE(backups().empty());
}

}  // namespace
}  // namespace sp
