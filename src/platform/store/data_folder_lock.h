#pragma once

#include <filesystem>
#include <string>

namespace sp {

// An exclusive advisory lock on a data folder, held for as long as this object lives: a second
// game on the same folder finds it taken. The operating system releases it when the process
// ends, however it ends, so a crash never leaves the folder locked.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "saddle-patrol.lock";

  // Tries once, without waiting. The folder must exist.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // True when another running process holds the folder (rather than the lock file failing).
  bool takenByAnother() const { return takenByAnother_; }
  // Why the lock is not held, empty when it is.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool takenByAnother_ = false;
  std::string problem_;
};

}  // namespace sp
