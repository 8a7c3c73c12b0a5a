/*
 * Takes a non-blocking flock on a file inside the folder and keeps the descriptor open as the lock
 * itself. A descriptor is kept only when the lock was obtained, so its value alone tells whether
 * it is held.
 */
#include "platform/store/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sp {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  const auto file = folder / kFileName;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    problem_ = fmt::format("the lock file {} cannot be opened: {}", file.string(),
                           errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
  // Saved first, because close may change errno.
  const int error = errno;
  ::close(fd_);
  fd_ = -1;
  takenByAnother_ = error == EWOULDBLOCK;
  problem_ = takenByAnother_ ? fmt::format("the data folder {} is in use by another running game",
                                           folder.string())
                             : fmt::format("the data folder {} cannot be locked: {}",
                                           folder.string(), std::strerror(error));
}

DataFolderLock::~DataFolderLock() {
  // Closing the descriptor releases the lock; the lock file itself stays in the folder.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace sp
