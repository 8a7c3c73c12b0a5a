#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sp {

// Tells whether anything may have changed in the folders of the asset files read, from the
// kernel's change notices: one read of the notice queue stands for a look at every file. Any
// notice on what this watch watches (a write, a touch, a file made, moved or removed) or a queue
// that overflowed moves its count on; a count that did not move since a file was read means that
// file is as read. Where notices cannot be had, the count is 0 and callers look at each file.
class AssetWatch {
 public:
  // Watches files under `root` (an assets folder).
  explicit AssetWatch(const std::filesystem::path& root);
  ~AssetWatch();
  AssetWatch(const AssetWatch&) = delete;
  AssetWatch& operator=(const AssetWatch&) = delete;

  // Watches the folders from `file`'s (a real path) up to the root, before the file is read, and
  // returns the count to keep with the read, or 0 when the folders cannot be watched.
  std::uint64_t watchBeforeReading(const std::filesystem::path& file);
  // The count now, with every notice so far taken in; 0 when the watch does not work.
  std::uint64_t changes();

 private:
  bool watch(const std::filesystem::path& path, bool folder);
  std::filesystem::path root_;  // its real path, empty when it has none
  std::uint64_t changes_ = 1;
  std::vector<int> watches_;
  std::vector<std::filesystem::path> watchedFolders_;
};

}  // namespace sp
