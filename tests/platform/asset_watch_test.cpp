/*
 * Checks that a watch on an asset folder notices changes to the files it was asked about. Each
 * case builds a small asset tree in the temporary folder, takes the watch's count as it stands
 * before a read, makes one change and compares the count again. The tree is removed afterwards,
 * and its name holds the process id so that test processes running side by side do not share it.
 */
#include "platform/engine/asset_watch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace sp::test {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed before the function returns and the
// watch sees a finished write.
void write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Every way a watched asset can change moves the watch's count on; a file only read does not.
TEST(AssetWatchTest, EveryChangeToAWatchedFileIsNoticed) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& root, const fs::path& file)> change;
    bool noticed;
  };
  const Case cases[] = {
      {"read only", [](const fs::path&, const fs::path& file) { std::ifstream(file).get(); },
       false},
      {"written, same size",
       [](const fs::path&, const fs::path& file) { write(file, "{\"b\":2}"); }, true},
      {"touched", [](const fs::path&, const fs::path& file) { ::utimes(file.c_str(), nullptr); },
       true},
      {"replaced by a rename",
       [](const fs::path& root, const fs::path& file) {
         // The new file is complete before it takes the old one's name, the way many editors save.
         write(root / "templates" / "new.json", "{}");
         fs::rename(root / "templates" / "new.json", file);
       },
       true},
      {"removed", [](const fs::path&, const fs::path& file) { fs::remove(file); }, true},
      {"written through a link in another folder",
       [](const fs::path& root, const fs::path& file) {
         // A hard link is a second name for the same file. This one lies outside the asset root,
         // so the write happens under a path the watch was never given.
         fs::create_hard_link(file, root.parent_path() / "elsewhere.json");
         std::ofstream(root.parent_path() / "elsewhere.json", std::ios::app) << " ";
       },
       true},
      {"its folder renamed",
       [](const fs::path& root, const fs::path&) {
         fs::rename(root / "templates", root / "moved");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fs::temp_directory_path() / ("sp-asset-watch-" + std::to_string(getpid()));
    // Clears what a stopped run with the same process id may have left behind.
    fs::remove_all(dir);
    const fs::path root = dir / "assets";
    fs::create_directories(root / "templates");
    const fs::path file = root / "templates" / "crate.json";
    write(file, "{\"a\":1}");
    {
      // The watch lives only in this block, so it is gone before its folder is deleted.
      AssetWatch watch(root);
      // The count is taken before the file is read, so a change made during the read would also
      // show as a difference. Zero is kept for files that are not watched.
      const auto atRead = watch.watchBeforeReading(fs::canonical(file));
      ASSERT_NE(atRead, 0u);
      EXPECT_EQ(watch.changes(), atRead);
      c.change(root, file);
      EXPECT_EQ(watch.changes() != atRead, c.noticed);
    }
    fs::remove_all(dir);
  }
}

TEST(AssetWatchTest, AFileOutsideTheRootIsNotWatched) {
  const fs::path dir =
      fs::temp_directory_path() / ("sp-asset-watch-out-" + std::to_string(getpid()));
  fs::create_directories(dir / "assets");
  write(dir / "other.json", "{}");
  AssetWatch watch(dir / "assets");
  // The file exists and lies beside the root, so the zero is due to its place alone.
  EXPECT_EQ(watch.watchBeforeReading(fs::canonical(dir / "other.json")), 0u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sp::test
