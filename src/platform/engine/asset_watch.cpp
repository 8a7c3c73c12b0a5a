#include "platform/engine/asset_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace sp {

namespace {

constexpr std::uint32_t kNoticesOfChange = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE |
                                           IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                           IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

AssetWatch::AssetWatch(const std::filesystem::path& root) {
  std::error_code failed;
  root_ = std::filesystem::canonical(root, failed);
  if (!failed) queue_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

AssetWatch::~AssetWatch() {
  if (queue_ >= 0) ::close(queue_);
}

bool AssetWatch::watchFolder(const std::filesystem::path& folder) {
  if (std::find(watched_.begin(), watched_.end(), folder) != watched_.end()) return true;
  if (inotify_add_watch(queue_, folder.c_str(), kNoticesOfChange | IN_ONLYDIR) < 0) return false;
  watched_.push_back(folder);
  return true;
}

std::uint64_t AssetWatch::watchBeforeReading(const std::filesystem::path& file) {
  if (queue_ < 0) return 0;
  // The folders between the file and the root: a folder renamed or replaced on the way changes
  // what the file's path names.
  const auto relative = file.parent_path().lexically_relative(root_);
  if (relative.empty() || *relative.begin() == "..") return 0;
  std::filesystem::path folder = root_;
  if (!watchFolder(folder)) return 0;
  for (const auto& part : relative) {
    if (part == ".") continue;
    folder /= part;
    if (!watchFolder(folder)) return 0;
  }
  // The file itself too: a write through another link to it is noticed on the file alone.
  if (inotify_add_watch(queue_, file.c_str(), kNoticesOfChange) < 0) return 0;
  return changes();
}

std::uint64_t AssetWatch::changes() {
  if (queue_ < 0) return 0;
  alignas(inotify_event) std::array<char, 4096> notices{};
  for (;;) {
    const ssize_t got = ::read(queue_, notices.data(), notices.size());
    if (got > 0) {
      ++changes_;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return changes_;
    // The queue broke: nothing can be told from it any more.
    ::close(queue_);
    queue_ = -1;
    return 0;
  }
}

}  // namespace sp
