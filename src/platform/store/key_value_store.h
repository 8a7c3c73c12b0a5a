#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/save_batch.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sp {

class DataFolderLock;
class SaveWriter;

struct SqliteStatementFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};
// One prepared SQLite statement, finalized when it goes.
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

// Integers, floats and texts under text keys. Every value lives in memory (all keys are loaded
// when the store opens); writes and deletes change memory at once and reach the SQLite file only
// through save(), all of one save in one transaction. A key holds one type at a time.
// save() takes the pending changes as they stand and hands them to a writer thread, which
// commits the saves one after another in the order they were made, so the frame never waits for
// the disk; flush() waits for them. The file is kept in write-ahead-log mode with full syncing (a
// file made in another journal mode is switched when it opens): a save that has landed survives
// the process being killed and a power cut at any moment, and a save cut short leaves the one
// before it whole.
class KeyValueStore {
 public:
  static constexpr const char* kFileName = "store.sqlite3";

  // Opens or creates dataDir/store.sqlite3, creating the folder. A file that cannot be read is
  // moved aside as a backup and the store starts empty. If the file cannot be opened at all the
  // store starts empty and each save tries to open it again, writing only into a file that
  // holds no entries (never over progress this session could not read).
  // A folder or file that cannot be written opens the store read-only, as ReadOnly does: the
  // saved progress is read (nothing is moved aside) and saves keep the changes in memory only.
  // Either is said once in the log.
  enum class Access { ReadWrite, ReadOnly };
  explicit KeyValueStore(std::filesystem::path dataDir, Access access = Access::ReadWrite);
  // Waits for the saves already made to land, but never saves: unsaved writes are lost, as in a
  // crash.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Each getter returns def when the key is absent or holds another type.
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0) const;
  std::string getString(std::string_view key, std::string_view def = "") const;
  void setInt(std::string_view key, int value);
  // A NaN cannot be stored (SQLite keeps it as NULL): it is refused with an error line.
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  // Hands every pending change to the writer, to be committed in one transaction after the saves
  // before it; returns at once. False, with the changes kept, when the store cannot write (opened
  // read-only, or the file cannot be opened). A commit that fails is logged on the frame thread
  // (at the next frame, save or flush) and its changes are written by the next save.
  bool save();
  // Waits until every save made so far has been committed. True when each of them is on the
  // disk; false when a save was refused or a commit failed and its changes still wait.
  bool flush();
  // Logs the commits that failed since the last look; the engine calls it once a frame.
  void reportFinishedSaves();
  // Changes not yet saved, or saved but waiting after a failed commit.
  bool hasPendingChanges() const;
  // Run after each save handed to the writer, on the caller's thread (not again for a save made
  // from inside a listener).
  void addSaveListener(std::function<void()> listener);

  const std::filesystem::path& file() const { return file_; }
  // SQLite's synchronous level of the open file (2 is FULL), or -1 when no file is open.
  int syncLevel() const;
  // True when nothing this store holds will reach its file.
  bool readOnly() const { return readOnly_; }
  // True when another running game holds the data folder: this store was opened read-only.
  bool inUseElsewhere() const { return inUseElsewhere_; }

  using Value = StoredValue;
  // Every key with its value as held now (saved or not), in key order.
  const std::map<std::string, Value, std::less<>>& entries() const { return values_; }

 private:
  // Outcome of checking the file: usable, unreadable contents, or another failure (locked, no
  // permission, out of memory) that says nothing about the contents.
  enum class Check { Ok, Unreadable, Failed };

  static Check classify(int sqliteResult);
  bool openDatabase(bool load);
  bool openReadOnly();
  std::string whyNotWritable() const;
  Check prepareSchema(std::string& problem);
  Check checkLayout(std::string& problem);
  Check loadValues(std::string& problem);
  void useWriteAheadLog();
  Check prepareSaveStatements(std::string& problem);
  bool holdsEntries();  // true also when that cannot be told
  bool moveAside(const std::string& problem);
  void closeDatabase();
  SaveBatch takePending();
  // Runs on the writer's thread: what failed, or nothing when the save is on the disk.
  std::optional<std::string> commit(const SaveBatch& batch);
  void set(std::string_view key, Value value);

  std::filesystem::path dir_;
  std::filesystem::path file_;
  // Once a save has been handed over, the file, its statements and the log are the writer's
  // alone; the frame thread touches them again only after waiting for the writer to go idle.
  sqlite3* db_ = nullptr;
  // Prepared once for each opened file and reused by every save.
  struct SaveStatements {
    SqliteStatement begin, commit, clear, upsert, remove;
  } saveStatements_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  // keys changed or deleted since the last save
  bool clearAll_ = false;                     // deleteAll() since the last save
  std::vector<std::function<void()>> listeners_;
  bool notifying_ = false;
  bool refused_ = false;  // a save was refused and no save has taken its changes since
  bool readOnly_ = false;
  bool inUseElsewhere_ = false;
  std::unique_ptr<DataFolderLock> lock_;  // held while the store may write the folder
  std::unique_ptr<SaveWriter> writer_;    // started by the first save handed over
};

}  // namespace sp
