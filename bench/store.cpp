// A progress save (one key written, then saved, as the game does after each change of progress)
// beside the plainest commit SQLite offers on the same settings: one prepared row write in its
// own transaction, write-ahead log, full syncing, same table, same rows. The save is timed until
// it has landed on the disk (save() hands it to the writer thread, flush() waits for it), so the
// figure is the whole cost of a save; the frame's own share, save() alone, is shown beside it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/engine/log.h"
#include "platform/store/key_value_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Keys a player's store holds beside the one that changes.
constexpr int kOtherKeys = 30;
constexpr const char* kSavedKey = "currency";

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "sp-bench-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The baseline: sqlite3 alone, the statement prepared once, each step its own commit.
class RawCommit {
 public:
  explicit RawCommit(const fs::path& file) {
    ok_ = sqlite3_open(file.c_str(), &db_) == SQLITE_OK && exec("PRAGMA journal_mode = WAL") &&
          exec("PRAGMA synchronous = FULL") &&
          exec(
              "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
              "WITHOUT ROWID") &&
          sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)", -1,
                             &upsert_, nullptr) == SQLITE_OK;
    for (int i = 0; ok_ && i < kOtherKeys; ++i) ok_ = commit("key" + std::to_string(i), i);
  }
  ~RawCommit() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  RawCommit(const RawCommit&) = delete;
  RawCommit& operator=(const RawCommit&) = delete;

  bool ok() const { return ok_; }
  bool commit(const std::string& key, int value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(upsert_, 2, value);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
  }
  // Reads the value back through a second connection: what the commits left on the file.
  static int stored(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    int value = -1;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &query, nullptr) ==
            SQLITE_OK) {
      sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return value;
  }

 private:
  bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == 0; }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  bool ok_ = false;
};

double micros(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// The two run in turn within each iteration, so that a slower patch of the disk or a checkpoint
// of the log falls on both alike.
void Goal_P6_ProgressSave(benchmark::State& state) {
  sp::setLogEcho(false);
  TempFolder folder;
  const fs::path rawFile = folder.path() / "raw.sqlite3";
  const fs::path storeDir = folder.path() / "store";
  RawCommit raw(rawFile);
  sp::KeyValueStore store(storeDir);
  for (int i = 0; i < kOtherKeys; ++i) store.setInt("key" + std::to_string(i), i);
  if (folder.path().empty() || !raw.ok() || !store.save() || !store.flush()) {
    state.SkipWithError("cannot set up the store or the raw database");
    return;
  }
  const std::string savedKey = kSavedKey;
  Clock::duration storeTime{}, rawTime{}, frameTime{};
  int value = 0;
  bool saved = true, committed = true;
  for (auto _ : state) {
    ++value;
    const auto start = Clock::now();
    store.setInt(savedKey, value);
    saved &= store.save();
    const auto handedOver = Clock::now();
    saved &= store.flush();
    const auto between = Clock::now();
    committed &= raw.commit(savedKey, value);
    rawTime += Clock::now() - between;
    storeTime += between - start;
    frameTime += handedOver - start;
  }
  // Both really wrote every value: a fresh open of each file reads the last one back.
  if (!saved || !committed || sp::KeyValueStore(storeDir).getInt(kSavedKey, -1) != value ||
      RawCommit::stored(rawFile, kSavedKey) != value) {
    state.SkipWithError("a save or a commit did not reach the file");
    return;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["store_us"] = micros(storeTime) / iterations;
  state.counters["raw_us"] = micros(rawTime) / iterations;
  state.counters["frame_us"] = micros(frameTime) / iterations;
  state.counters["ratio"] = micros(storeTime) / micros(rawTime);
}

}  // namespace

BENCHMARK(Goal_P6_ProgressSave);
BENCHMARK_MAIN();
