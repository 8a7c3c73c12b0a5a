#include "platform/engine/asset_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace sp {

namespace {

constexpr std::uint32_t kNoticesOfChange = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE |
                                           IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                           IN_DELETE_SELF | IN_MOVE_SELF;

// The process's one notice queue, shared by every watch. Closing a queue makes the kernel wait
// for its watches to be let go (about 6 ms, at the end of every game), so it is opened once and
// never closed; a watch that ends only stops counting its notices.
struct NoticeQueue {
  std::mutex lock;
  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  std::unordered_map<int, std::vector<std::uint64_t*>> counters;  // by watch descriptor
  std::vector<std::uint64_t*> everyCounter;

  static NoticeQueue& get() {
    static auto* queue = new NoticeQueue;  // kept to the process's end, see above
    return *queue;
  }

  // Takes in every notice so far, moving on the counts of the watches they concern.
  void drain() {
    alignas(inotify_event) std::array<char, 4096> notices{};
    while (fd >= 0) {
      const ssize_t got = ::read(fd, notices.data(), notices.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) return;
      if (got <= 0) {
        // The queue broke: nothing can be told from it any more.
        ::close(fd);
        fd = -1;
        return;
      }
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
        inotify_event notice{};
        std::memcpy(&notice, notices.data() + at, sizeof notice);
        at += static_cast<ssize_t>(sizeof(inotify_event) + notice.len);
        if (notice.mask & IN_Q_OVERFLOW) {
          for (std::uint64_t* counter : everyCounter) ++*counter;
        } else if (auto found = counters.find(notice.wd); found != counters.end()) {
          for (std::uint64_t* counter : found->second) ++*counter;
        }
      }
    }
  }
};

}  // namespace

AssetWatch::AssetWatch(const std::filesystem::path& root) {
  std::error_code failed;
  root_ = std::filesystem::canonical(root, failed);
  if (failed) root_.clear();
  NoticeQueue& queue = NoticeQueue::get();
  const std::lock_guard guard(queue.lock);
  queue.everyCounter.push_back(&changes_);
}

AssetWatch::~AssetWatch() {
  NoticeQueue& queue = NoticeQueue::get();
  const std::lock_guard guard(queue.lock);
  std::erase(queue.everyCounter, &changes_);
  for (int descriptor : watches_)
    if (auto found = queue.counters.find(descriptor); found != queue.counters.end()) {
      std::erase(found->second, &changes_);
      if (found->second.empty()) queue.counters.erase(found);
    }
}

bool AssetWatch::watch(const std::filesystem::path& path, bool folder) {
  if (folder &&
      std::find(watchedFolders_.begin(), watchedFolders_.end(), path) != watchedFolders_.end())
    return true;
  NoticeQueue& queue = NoticeQueue::get();
  const std::lock_guard guard(queue.lock);
  if (queue.fd < 0) return false;
  const int descriptor =
      inotify_add_watch(queue.fd, path.c_str(), kNoticesOfChange | (folder ? IN_ONLYDIR : 0));
  if (descriptor < 0) return false;
  if (std::find(watches_.begin(), watches_.end(), descriptor) == watches_.end()) {
    watches_.push_back(descriptor);
    queue.counters[descriptor].push_back(&changes_);
  }
  if (folder) watchedFolders_.push_back(path);
  return true;
}

std::uint64_t AssetWatch::watchBeforeReading(const std::filesystem::path& file) {
  if (root_.empty()) return 0;
  // The folders between the file and the root: a folder renamed or replaced on the way changes
  // what the file's path names.
  const auto relative = file.parent_path().lexically_relative(root_);
  if (relative.empty() || *relative.begin() == "..") return 0;
  std::filesystem::path folder = root_;
  if (!watch(folder, true)) return 0;
  for (const auto& part : relative) {
    if (part == ".") continue;
    folder /= part;
    if (!watch(folder, true)) return 0;
  }
  // The file itself too: a write through another link to it is noticed on the file alone.
  if (!watch(file, false)) return 0;
  return changes();
}

std::uint64_t AssetWatch::changes() {
  NoticeQueue& queue = NoticeQueue::get();
  const std::lock_guard guard(queue.lock);
  queue.drain();
  return queue.fd < 0 ? 0 : changes_;
}

}  // namespace sp
