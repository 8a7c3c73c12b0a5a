#include "platform/store/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/engine/log.h"
#include "platform/store/key_value_store.h"
#include "store/store_test_support.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// The folders the game makes for the player's data are private whatever the umask.
TEST(DataFilesTest, FoldersAreMadePrivateUnderAnOpenUmask) {
  test::TempDir dir;
  const mode_t old = ::umask(0);
  std::string error;
  const bool made = makePrivateFolders(dir.path() / "a" / "b", error);
  KeyValueStore store(dir.path() / "c" / "d");
  ::umask(old);
  ASSERT_TRUE(made) << error;
  for (const char* folder : {"a", "a/b", "c", "c/d"})
    EXPECT_EQ(modeOf(dir.path() / folder), 0700u) << folder;
}

// A data file that is a symbolic link is neither read nor written through, and the file it
// points at is left as it was.
TEST(DataFilesTest, SymbolicLinksInTheDataFolderAreRefused) {
  setLogEcho(false);
  test::TempDir dir;
  const fs::path target = dir.path() / "elsewhere.txt";
  test::writeFile(target, "kept");
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  for (const char* name : {"ad_consent.json", "outbox.jsonl", KeyValueStore::kFileName})
    fs::create_symlink(target, data / name);

  std::string error;
  EXPECT_FALSE(readDataFile(data / "ad_consent.json", error));
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  EXPECT_FALSE(writeDataFile(data / "ad_consent.json", "{}", false, error));
  EXPECT_FALSE(writeDataFile(data / "outbox.jsonl", "line\n", true, error));
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(appendDataLines(data / "outbox.jsonl", "line\n", error));
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;

  clearLog();
  KeyValueStore store(data);
  store.setInt("currency", 5);
  EXPECT_FALSE(store.save());
  EXPECT_EQ(test::readFile(target), "kept");
}

TEST(DataFilesTest, PlainFilesAreReadWrittenAndAppended) {
  test::TempDir dir;
  std::string error;
  const fs::path file = dir.path() / "f.txt";
  EXPECT_FALSE(readDataFile(file, error));
  EXPECT_TRUE(error.empty()) << "a missing file is not an error";
  ASSERT_TRUE(writeDataFile(file, "one\n", false, error)) << error;
  ASSERT_TRUE(writeDataFile(file, "two\n", true, error)) << error;
  EXPECT_EQ(readDataFile(file, error), "one\ntwo\n");
  ASSERT_TRUE(writeDataFile(file, "three\n", false, error)) << error;
  EXPECT_EQ(readDataFile(file, error), "three\n");
  EXPECT_EQ(modeOf(file), 0600u);
}

// Appended lines start a line of their own after a write that was cut off, and a folder removed
// since the last append is made again.
TEST(DataFilesTest, AppendedLinesStartTheirOwnLineInAFolderMadeAgain) {
  test::TempDir dir;
  std::string error;
  const fs::path file = dir.path() / "gone" / "lines.jsonl";
  ASSERT_TRUE(appendDataLines(file, "one\n", error)) << error;
  test::writeFile(file, "one\ntw");
  ASSERT_TRUE(appendDataLines(file, "three\n", error)) << error;
  EXPECT_EQ(readDataFile(file, error), "one\ntw\nthree\n");

  fs::remove_all(dir.path() / "gone");
  ASSERT_TRUE(appendDataLines(file, "four\n", error)) << error;
  EXPECT_EQ(readDataFile(file, error), "four\n");
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(modeOf(file.parent_path()), 0700u);
}

}  // namespace
}  // namespace sp
