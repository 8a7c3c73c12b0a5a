/*
 * Reads, writes and appends whole files through raw POSIX descriptors, and makes the private
 * folders they sit in. Each open passes O_NOFOLLOW, so a symbolic link as the last path component
 * fails at the open itself, and a small owner closes the descriptor on every return path. Both
 * writers end in one loop that copes with partial writes. Failures come back as text in the
 * caller's error string.
 */
#include "platform/store/data_files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace sp {
namespace {

std::string describeOpenFailure(const std::filesystem::path& file, int error) {
  if (error == ELOOP)
    return fmt::format("{} is a symbolic link; it is not followed", file.string());
  return fmt::format("{} cannot be opened: {}", file.string(), std::strerror(error));
}

// Closes the descriptor when it goes.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool makePrivateFolders(const std::filesystem::path& dir, std::string& error) {
  std::vector<std::filesystem::path> missing;
  // Collects missing folders from the deepest up to the nearest existing ancestor: if only /a
  // exists, /a/b/c gives c's path, then b's. The loop below goes through them in reverse, since
  // mkdir needs the parent first.
  for (auto at = dir; !at.empty(); at = at.parent_path()) {
    std::error_code ec;
    if (std::filesystem::exists(at, ec)) break;
    missing.push_back(at);
    // The root is its own parent, so without this the walk might never end.
    if (at == at.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      error = fmt::format("the folder {} cannot be made: {}", it->string(), std::strerror(errno));
      return false;
    }
    // mkdir leaves out what the umask forbids; the umask may not add any access either.
    ::chmod(it->c_str(), 0700);
  }
  // Also catches a path that already existed as a plain file, for which nothing was collected
  // above.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    error = fmt::format("{} is not a folder", dir.string());
    return false;
  }
  return true;
}

std::optional<std::string> readDataFile(const std::filesystem::path& file, std::string& error) {
  error.clear();
  const Descriptor in{::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (in.fd < 0) {
    // ENOENT leaves the error empty, which is how a caller tells an absent file from an unreadable
    // one.
    if (errno != ENOENT) error = describeOpenFailure(file, errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  while (true) {
    const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
    if (got == 0) return text;
    if (got < 0) {
      if (errno == EINTR) continue;
      error = fmt::format("{} cannot be read: {}", file.string(), std::strerror(errno));
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

namespace {

bool writeAll(int fd, const std::filesystem::path& file, std::string_view text,
              std::string& error) {
  while (!text.empty()) {
    const ssize_t wrote = ::write(fd, text.data(), text.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      error = fmt::format("{} cannot be written: {}", file.string(), std::strerror(errno));
      return false;
    }
    // A write may take only part of the text: if 4 of 10 bytes went out, the next round sends the
    // other 6.
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

}  // namespace

bool writeDataFile(const std::filesystem::path& file, std::string_view text, bool append,
                   std::string& error) {
  const int mode = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const Descriptor out{::open(file.c_str(), mode, 0600)};
  if (out.fd < 0) {
    error = describeOpenFailure(file, errno);
    return false;
  }
  return writeAll(out.fd, file, text, error);
}

bool appendDataLines(const std::filesystem::path& file, std::string_view lines,
                     std::string& error) {
  // Read access is needed too, because the file's last byte is looked at before appending.
  constexpr int kMode = O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  Descriptor out{::open(file.c_str(), kMode, 0600)};
  if (out.fd < 0 && errno == ENOENT) {  // its folder went missing: made again, tried once more
    if (!makePrivateFolders(file.parent_path(), error)) return false;
    out.fd = ::open(file.c_str(), kMode, 0600);
  }
  if (out.fd < 0) {
    error = describeOpenFailure(file, errno);
    return false;
  }
  struct stat info {};
  // Starting from a line end means an empty file, or one whose last byte can't be read, gets no
  // extra line break.
  char last = '\n';
  if (::fstat(out.fd, &info) == 0 && info.st_size > 0 &&
      ::pread(out.fd, &last, 1, info.st_size - 1) != 1)
    last = '\n';
  if (last != '\n' && !writeAll(out.fd, file, "\n", error)) return false;
  return writeAll(out.fd, file, lines, error);
}

}  // namespace sp
