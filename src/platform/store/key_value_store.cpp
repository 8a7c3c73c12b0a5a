#include "platform/store/key_value_store.h"

#include "platform/engine/log.h"
#include "platform/store/data_files.h"
#include "platform/store/data_folder_lock.h"
#include "platform/store/save_writer.h"

#include <date/date.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/ranges.h>

namespace sp {
namespace {

constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;
constexpr int kShownIntegrityProblems = 3;
constexpr const char* kCreateSchema =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 1;";
// Files SQLite may keep beside the database; they travel with it when it is moved aside.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

using Statement = SqliteStatement;

// On an error the returned handle is null and rc holds the reason, so callers test rc before
// stepping.
Statement prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return Statement(statement);
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  // The byte count is asked for after the text, because fetching the text may convert the value
  // and change its length. Using the count also keeps texts with zero bytes inside whole.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Steps a statement that returns no rows and makes it ready for its next use.
int run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  // Without the reset, the next bind on this statement would be refused. The step's own result is
  // the one returned.
  sqlite3_reset(statement);
  return rc;
}

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_STATIC means SQLite makes no copy: the bytes must stay alive and unchanged until the
  // statement has run and its bindings are cleared.
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// The stamp has no colons or spaces, so it fits in a file name. Two calls within one second give
// the same text, which is why moveAside can add a number.
std::string utcStamp() {
  return date::format("%Y%m%dT%H%M%SZ",
                      std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}

bool pathTaken(const std::filesystem::path& path) {
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling link counts as taken. So does a
  // path whose status cannot be read, since only a definite "not found" frees a name.
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// The companion names must be free too: a rename replaces an existing file without asking, which
// could destroy part of an earlier backup.
bool nameFree(const std::filesystem::path& backup) {
  if (pathTaken(backup)) return false;
  for (const char* suffix : kCompanionSuffixes)
    if (pathTaken(backup.string() + suffix)) return false;
  return true;
}

// An SQLite file name URI: the characters a URI gives a meaning to are escaped.
std::string fileUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#')
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else
      uri += c;
  }
  return uri;
}

}  // namespace

void SqliteStatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

KeyValueStore::Check KeyValueStore::classify(int sqliteResult) {
  // The low byte of an extended result is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT.
  // Codes not listed fall to Failed, which keeps openDatabase from moving the file aside.
  switch (sqliteResult & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return Check::Ok;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Check::Unreadable;
    default:
      return Check::Failed;
  }
}

KeyValueStore::KeyValueStore(std::filesystem::path dataDir, Access access)
    : dir_(std::move(dataDir)), file_(dir_ / kFileName) {
  if (access == Access::ReadOnly) {
    readOnly_ = true;
    logInfo("Key-value store {}: opened read-only as asked; progress will not be saved",
            file_.string());
  } else if (const std::string why = whyNotWritable(); !why.empty()) {
    readOnly_ = true;
    logError("Key-value store {}: {}; progress is read from it but will not be saved",
             file_.string(), why);
  } else {
    // One game at a time writes a folder: a second one would write back the values it loaded
    // over the first one's progress.
    lock_ = std::make_unique<DataFolderLock>(dir_);
    if (lock_->takenByAnother()) {
      readOnly_ = inUseElsewhere_ = true;
      logError("Key-value store {}: {}; progress is read from it but will not be saved",
               file_.string(), lock_->problem());
    } else if (!lock_->held()) {
      logError("Key-value store {}: {}; saving without it", file_.string(), lock_->problem());
    }
  }
  if (readOnly_ ? openReadOnly() : openDatabase(true))
    logInfo("Key-value store {} opened with {} keys", file_.string(), values_.size());
}

// The folder must take new files (the store's log and its backups) and an existing file must
// take writes. Returns what stands in the way, empty when nothing does.
std::string KeyValueStore::whyNotWritable() const {
  std::error_code ec;
  if (std::filesystem::exists(dir_, ec) && !std::filesystem::is_directory(dir_, ec))
    return fmt::format("the data folder {} is a file, not a folder", dir_.string());
  // A folder that cannot be made yet is tried again at each save.
  if (std::string notMade; !makePrivateFolders(dir_, notMade)) return {};
  if (::access(dir_.c_str(), W_OK | X_OK) != 0)
    return fmt::format("the data folder cannot be written: {}", std::strerror(errno));
  if (pathTaken(file_) && ::access(file_.c_str(), W_OK) != 0)
    return fmt::format("the file cannot be written: {}", std::strerror(errno));
  return {};
}

// Reads what the file holds, if it can, without changing it or anything beside it.
bool KeyValueStore::openReadOnly() {
  if (!pathTaken(file_)) return false;
  std::string problem;
  // Without a write-ahead log beside it the file holds everything and is read as unchanging,
  // which creates nothing beside it; a log left by a session that was cut off holds saves of its
  // own and is read through (that needs its shared-memory file, or room to make one).
  const bool logLeft = pathTaken(file_.string() + "-wal");
  for (const char* query : {logLeft ? "?mode=ro" : "?immutable=1", "?immutable=1"}) {
    const std::string uri = fileUri(file_) + query;
    const int rc =
        sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Check check = Check::Failed;
    if (rc == SQLITE_OK) {
      check = checkLayout(problem);
      if (check == Check::Ok) check = loadValues(problem);
    } else {
      problem = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
    closeDatabase();
    if (check == Check::Ok) return true;
    values_.clear();
    if (check == Check::Unreadable) break;
  }
  logError("Key-value store: cannot read {}: {}; starting empty", file_.string(), problem);
  return false;
}

KeyValueStore::~KeyValueStore() {
  if (writer_) {
    writer_->waitIdle();
    reportFinishedSaves();
    writer_.reset();
  }
  closeDatabase();
}

int KeyValueStore::getInt(std::string_view key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  // Types are not converted: a key last set with setFloat to 2.0 yields def here, not 2.
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : def;
}

float KeyValueStore::getFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : def;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string(def);
}

void KeyValueStore::setInt(std::string_view key, int value) {
  set(key, value);
}

void KeyValueStore::setFloat(std::string_view key, float value) {
  // Infinities pass this test, and loadValues accepts them back.
  if (std::isnan(value)) {
    logError("Key-value store: refused to store NaN under key \"{}\"", key);
    return;
  }
  set(key, value);
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
  set(key, std::string(value));
}

bool KeyValueStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void KeyValueStore::deleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  // The key is marked even when memory does not hold it. applyPending finds it missing from
  // values_ and issues a DELETE, which does nothing if there is no such row.
  dirty_.emplace(key);
}

void KeyValueStore::deleteAll() {
  values_.clear();
  // Earlier marks are pointless once each row is to go. After set a, deleteAll, set b, the save
  // clears the table and then writes b alone.
  dirty_.clear();
  clearAll_ = true;
}

void KeyValueStore::set(std::string_view key, Value value) {
  if (auto it = values_.find(key); it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
  // dirty_ is a set, so ten writes to one key cost a single row at the next save, with the last
  // value.
  dirty_.emplace(key);
}

bool KeyValueStore::save() {
  reportFinishedSaves();
  if (readOnly_) {  // said when the store opened
    refused_ = true;
    return false;
  }
  // No save has been handed over while the file is not open, so the writer is not using it.
  if (db_ == nullptr && !openDatabase(false)) {
    logError("Saving the key-value store {} failed: the file is not open; {} changes kept",
             file_.string(), dirty_.size());
    refused_ = true;
    return false;
  }
  if (!writer_)
    writer_ =
        std::make_unique<SaveWriter>([this](const SaveBatch& batch) { return commit(batch); });
  writer_->hand(takePending());
  refused_ = false;
  if (notifying_) return true;
  notifying_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{notifying_};
  // By index and by copy: a listener may add listeners, which first run at the next save.
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto listener = listeners_[i];
    if (listener) listener();
  }
  return true;
}

bool KeyValueStore::flush() {
  if (writer_) writer_->waitIdle();
  reportFinishedSaves();
  return !refused_ && !(writer_ && writer_->holdsFailedChanges());
}

void KeyValueStore::reportFinishedSaves() {
  if (!writer_) return;
  for (const SaveWriter::Failure& failure : writer_->takeFailures())
    logError("Saving the key-value store {} failed while {}; {} changes kept for the next save",
             file_.string(), failure.what, failure.changesKept);
}

bool KeyValueStore::hasPendingChanges() const {
  return clearAll_ || !dirty_.empty() || (writer_ && writer_->holdsFailedChanges());
}

void KeyValueStore::addSaveListener(std::function<void()> listener) {
  listeners_.push_back(std::move(listener));
}

SaveBatch KeyValueStore::takePending() {
  SaveBatch batch;
  batch.clearAll = std::exchange(clearAll_, false);
  for (auto& key : dirty_) {
    auto it = values_.find(key);
    batch.changes.emplace(
        key, it != values_.end() ? std::optional<Value>(it->second) : std::optional<Value>());
  }
  dirty_.clear();
  return batch;
}

std::optional<std::string> KeyValueStore::commit(const SaveBatch& batch) {
  auto failed = [this](const char* step) {
    std::string what = fmt::format("{}: {}", step, sqlite3_errmsg(db_));
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return what;
  };
  // A transaction left open by a commit cut short by an exception is not this save's.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (run(saveStatements_.begin.get()) != SQLITE_DONE) return failed("starting the transaction");
  if (batch.clearAll && run(saveStatements_.clear.get()) != SQLITE_DONE)
    return failed("clearing the entries");
  for (const auto& [key, value] : batch.changes) {
    sqlite3_stmt* statement = value ? saveStatements_.upsert.get() : saveStatements_.remove.get();
    bindText(statement, 1, key);
    if (value) {
      if (const int* i = std::get_if<int>(&*value))
        sqlite3_bind_int64(statement, 2, *i);
      else if (const float* f = std::get_if<float>(&*value))
        sqlite3_bind_double(statement, 2, static_cast<double>(*f));
      else
        bindText(statement, 2, std::get<std::string>(*value));
    }
    const int rc = run(statement);
    sqlite3_clear_bindings(statement);  // the bound texts belong to this save
    if (rc != SQLITE_DONE) return failed("writing a key");
  }
  if (run(saveStatements_.commit.get()) != SQLITE_DONE) return failed("committing");
  return std::nullopt;
}

bool KeyValueStore::openDatabase(bool load) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string folderProblem;
    if (!makePrivateFolders(dir_, folderProblem)) {
      logError("Key-value store: cannot create the data folder: {}", folderProblem);
      return false;
    }
    // A store file that is a symbolic link is refused, not followed.
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
      logError("Key-value store: cannot open {}: {}", file_.string(),
               db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
      closeDatabase();
      return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    std::string problem;
    Check check = prepareSchema(problem);
    if (check == Check::Ok) {
      useWriteAheadLog();
      check = prepareSaveStatements(problem);
    }
    if (check == Check::Ok && load) check = loadValues(problem);
    if (check == Check::Ok && !load && holdsEntries()) {
      // Opened late (it could not be read at start): its stored progress is unknown to this
      // session, and writing the session's changes over it could replace it with defaults.
      logError(
          "Key-value store {} holds data that could not be read when the store opened; "
          "not writing over it",
          file_.string());
      closeDatabase();
      return false;
    }
    if (check == Check::Ok) return true;
    closeDatabase();
    if (load) values_.clear();
    if (check == Check::Failed) {
      logError("Key-value store: cannot use {}: {}", file_.string(), problem);
      return false;
    }
    if (attempt > 0 || !moveAside(problem)) return false;
  }
  return false;
}

KeyValueStore::Check KeyValueStore::prepareSchema(std::string& problem) {
  auto failure = [this, &problem](int rc) {
    problem = sqlite3_errmsg(db_);
    return classify(rc);
  };
  int rc = SQLITE_OK;
  {
    // The full check, not the quick one: keys out of order in the table pass the quick check,
    // yet a save can then neither find nor replace them, so saved changes would not stick.
    Statement check = prepare(db_, "PRAGMA integrity_check", rc);
    if (rc != SQLITE_OK) return failure(rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failure(rc);
    if (std::string verdict = columnText(check.get(), 0); verdict != "ok") {
      problem = "integrity check: " + verdict;
      for (int shown = 1;
           shown < kShownIntegrityProblems && sqlite3_step(check.get()) == SQLITE_ROW; ++shown)
        problem += "; " + columnText(check.get(), 0);
      return Check::Unreadable;
    }
  }
  int version = 0;
  int objects = 0;
  const auto readLayout = [&]() {
    Statement query = prepare(db_, "PRAGMA user_version", rc);
    if (rc != SQLITE_OK || (rc = sqlite3_step(query.get())) != SQLITE_ROW) return false;
    version = sqlite3_column_int(query.get(), 0);
    query = prepare(db_, "SELECT count(*) FROM sqlite_master", rc);
    if (rc != SQLITE_OK || (rc = sqlite3_step(query.get())) != SQLITE_ROW) return false;
    objects = sqlite3_column_int(query.get(), 0);
    return true;
  };
  if (!readLayout()) return failure(rc);
  if (version == 0 && objects == 0) {
    // A new file: looking again and making the table are one write transaction, so that two
    // games opening a new folder at once cannot both make it, nor one see it half made.
    const auto rollBack = [this](Check result) {
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return result;
    };
    if ((rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK)
      return failure(rc);
    if (!readLayout()) return rollBack(failure(rc));
    const bool fresh = version == 0 && objects == 0;
    if (fresh && (rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
      return rollBack(failure(rc));
    if ((rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK)
      return rollBack(failure(rc));
    if (fresh) return Check::Ok;
  }
  if (version != kSchemaVersion) {
    problem = fmt::format("unknown layout (version {}, {} schema objects)", version, objects);
    return Check::Unreadable;
  }
  return checkLayout(problem);
}

// The file must hold exactly the table this store creates: entries(key, value) with the key
// unique under plain byte comparison, and nothing else (no other table, view, index or trigger
// that would change what a save does). A table without a unique key, for one, would gain a
// duplicate row at each save while loading keeps reading the oldest.
KeyValueStore::Check KeyValueStore::checkLayout(std::string& problem) {
  int rc = SQLITE_OK;
  auto failure = [this, &problem, &rc]() {
    problem = sqlite3_errmsg(db_);
    Check result = classify(rc);
    // A plain SQLITE_ERROR here means a query does not fit the file's schema, so it is treated as
    // a fault of the contents and the file may be moved aside.
    return result == Check::Failed && (rc & 0xff) == SQLITE_ERROR ? Check::Unreadable : result;
  };
  auto unexpected = [&problem](const std::string& what) {
    problem = "unexpected layout: " + what;
    return Check::Unreadable;
  };
  {
    // The name filter skips the index SQLite itself makes for a primary key or unique constraint;
    // without it an ordinary rowid table with a text key would be refused.
    Statement objects = prepare(
        db_,
        "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_autoindex_entries_%'",
        rc);
    if (rc != SQLITE_OK) return failure();
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
      const std::string type = columnText(objects.get(), 0);
      const std::string name = columnText(objects.get(), 1);
      if (type != "table" || name != "entries") return unexpected(fmt::format("{} {}", type, name));
    }
    if (rc != SQLITE_DONE) return failure();
  }
  {
    // A text key (another type would merge "01" and "1") and an untyped value (a typed one
    // would turn a stored float 2.0 into the integer 2).
    Statement columns = prepare(
        db_, "SELECT trim(name || ' ' || upper(type)) FROM pragma_table_info('entries')", rc);
    if (rc != SQLITE_OK) return failure();
    std::vector<std::string> declared;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW)
      declared.push_back(columnText(columns.get(), 0));
    if (rc != SQLITE_DONE) return failure();
    // For a column without a type the query yields "value " and trim drops the space; upper lets a
    // type declared as "text" match too.
    if (declared != std::vector<std::string>{"key TEXT", "value"})
      return unexpected(fmt::format("entries has the columns ({})", fmt::join(declared, ", ")));
  }
  // A unique index on the key alone, complete (not partial) and with the binary collation.
  Statement indexes = prepare(db_,
                              "SELECT count(*) FROM pragma_index_list('entries') AS l "
                              "WHERE l.\"unique\" = 1 AND l.partial = 0 AND "
                              "(SELECT count(*) FROM pragma_index_xinfo(l.name) WHERE key = 1) = 1 "
                              "AND EXISTS (SELECT 1 FROM pragma_index_xinfo(l.name) "
                              "WHERE key = 1 AND name = 'key' AND coll = 'BINARY')",
                              rc);
  if (rc != SQLITE_OK) return failure();
  if ((rc = sqlite3_step(indexes.get())) != SQLITE_ROW) return failure();
  // A unique index on key and value together does not count, because it would still allow two rows
  // with one key and different values.
  if (sqlite3_column_int(indexes.get(), 0) == 0)
    return unexpected("entries has no unique key on \"key\"");
  // Compiled but never stepped: it proves that the query loadValues runs can be prepared on this
  // file.
  Statement probe = prepare(db_, "SELECT key, value FROM entries", rc);
  if (rc != SQLITE_OK) return failure();
  return Check::Ok;
}

// Kept up in any other journal mode (a file system without shared memory refuses the log): the
// store still works there, each save syncing in full.
void KeyValueStore::useWriteAheadLog() {
  int rc = SQLITE_OK;
  Statement mode = prepare(db_, "PRAGMA journal_mode = WAL", rc);
  std::string now;
  if (rc == SQLITE_OK && (rc = sqlite3_step(mode.get())) == SQLITE_ROW)
    now = columnText(mode.get(), 0);
  if (now != "wal") {
    logError("Key-value store {}: cannot switch to the write-ahead log ({}); saving in {} mode",
             file_.string(), rc == SQLITE_ROW ? "refused" : sqlite3_errmsg(db_),
             now.empty() ? "its old" : now);
    return;
  }
  // Full syncing: each commit waits until the log is on the disk, so a save reported done
  // survives a power cut as well as a killed process. Saves come a few times a mission, never
  // once a frame, so the wait costs nothing a player sees.
  sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
}

int KeyValueStore::syncLevel() const {
  if (writer_) writer_->waitIdle();
  if (db_ == nullptr) return -1;
  int rc = SQLITE_OK;
  Statement level = prepare(db_, "PRAGMA synchronous", rc);
  if (rc != SQLITE_OK || sqlite3_step(level.get()) != SQLITE_ROW) return -1;
  return sqlite3_column_int(level.get(), 0);
}

KeyValueStore::Check KeyValueStore::prepareSaveStatements(std::string& problem) {
  int rc = SQLITE_OK;
  // BEGIN IMMEDIATE takes the write lock at the start, so a locked file shows before any key is
  // written. INSERT OR REPLACE lets one statement serve new and existing keys.
  const std::pair<SqliteStatement*, const char*> statements[] = {
      {&saveStatements_.begin, "BEGIN IMMEDIATE"},
      {&saveStatements_.commit, "COMMIT"},
      {&saveStatements_.clear, "DELETE FROM entries"},
      {&saveStatements_.upsert, "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)"},
      {&saveStatements_.remove, "DELETE FROM entries WHERE key = ?1"},
  };
  for (const auto& [statement, sql] : statements) {
    *statement = prepare(db_, sql, rc);
    if (rc != SQLITE_OK) {
      problem = fmt::format("preparing \"{}\": {}", sql, sqlite3_errmsg(db_));
      return classify(rc);
    }
  }
  return Check::Ok;
}

bool KeyValueStore::holdsEntries() {
  int rc = SQLITE_OK;
  Statement any = prepare(db_, "SELECT 1 FROM entries LIMIT 1", rc);
  // An empty table goes straight to SQLITE_DONE. A row or an error both give true, which stops
  // save from writing to the file.
  return rc != SQLITE_OK || sqlite3_step(any.get()) != SQLITE_DONE;
}

KeyValueStore::Check KeyValueStore::loadValues(std::string& problem) {
  int rc = SQLITE_OK;
  Statement rows = prepare(db_, "SELECT key, value FROM entries", rc);
  if (rc != SQLITE_OK) {
    problem = sqlite3_errmsg(db_);
    return classify(rc);
  }
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    // A rowid table can hold NULL in a text primary key unless NOT NULL is declared, and
    // checkLayout does not look for that.
    if (sqlite3_column_type(rows.get(), 0) == SQLITE_NULL) continue;
    std::string key = columnText(rows.get(), 0);
    sqlite3_stmt* row = rows.get();
    // Accepted values use continue to go to the next row; break leads to the message below. The
    // key is moved from only on the accepting branches, so the message can still print it.
    switch (sqlite3_column_type(row, 1)) {
      case SQLITE_INTEGER:
        // An integer such as 3000000000 does not fit an int and is skipped, not wrapped. Its row
        // stays in the file until the key is set or deleted, or everything is cleared.
        if (sqlite3_int64 v = sqlite3_column_int64(row, 1);
            v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          values_.emplace(std::move(key), static_cast<int>(v));
          continue;
        }
        break;
      case SQLITE_FLOAT:
        // Infinity passes, as setFloat may have stored it, but a finite 1e300 is refused because
        // it lies beyond the float range.
        if (double v = sqlite3_column_double(row, 1);
            !std::isnan(v) &&
            (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max())) {
          values_.emplace(std::move(key), static_cast<float>(v));
          continue;
        }
        break;
      case SQLITE_TEXT:
        values_.emplace(std::move(key), columnText(row, 1));
        continue;
      default:
        break;
    }
    logError(
        "Key-value store {}: ignored key \"{}\", its stored value is not an int, float or text",
        file_.string(), key);
  }
  // Any other ending means rows may be missing, so the whole load fails and openDatabase empties
  // the map.
  if (rc == SQLITE_DONE) return Check::Ok;
  problem = sqlite3_errmsg(db_);
  return classify(rc) == Check::Ok ? Check::Failed : classify(rc);
}

bool KeyValueStore::moveAside(const std::string& problem) {
  const std::string base = file_.string() + ".unreadable-" + utcStamp();
  std::filesystem::path backup = base;
  // The plain stamped name is tried first, then the same name with -2, -3 and so on; -1000 is the
  // last one tried.
  for (int n = 2; !nameFree(backup); ++n) {
    if (n > 1000) {
      logError(
          "Key-value store file {} could not be read ({}); no free backup name beside it, "
          "so it is left untouched and the store starts empty",
          file_.string(), problem);
      return false;
    }
    backup = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  // The main file goes first, so if this fails nothing has been moved.
  std::filesystem::rename(file_, backup, ec);
  if (ec) {
    logError(
        "Key-value store file {} could not be read ({}) and could not be moved to {}: {}; "
        "it is left untouched and the store starts empty",
        file_.string(), problem, backup.string(), ec.message());
    return false;
  }
  for (const char* suffix : kCompanionSuffixes) {
    std::filesystem::path companion = file_.string() + suffix;
    // SQLite finds these files by the database's name, so they take the backup's name. The log may
    // hold commits not yet in the main file, and left behind it would sit beside the new database.
    if (pathTaken(companion)) std::filesystem::rename(companion, backup.string() + suffix, ec);
  }
  logError(
      "Key-value store file {} could not be read ({}); moved it to {} and started an empty "
      "store",
      file_.string(), problem, backup.string());
  return true;
}

void KeyValueStore::closeDatabase() {
  // Statements go before the connection: sqlite3_close_v2 keeps a connection alive until its last
  // statement is finalized, which would hold the file open while moveAside renames it.
  saveStatements_ = {};
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace sp
