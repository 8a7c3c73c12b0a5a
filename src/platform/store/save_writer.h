#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/save_batch.h"

namespace sp {

// Commits saves on a thread of its own, one at a time in the order they were handed over, so the
// game's frame never waits for the disk. A save whose commit fails is kept and joined to the next
// one, which then writes both in its transaction; nothing of it is lost while the writer lives.
class SaveWriter {
 public:
  // Writes one save in one transaction; returns what failed, or nothing when it is on the disk.
  // Runs on the writer's thread only.
  using Commit = std::function<std::optional<std::string>(const SaveBatch&)>;
  struct Failure {
    std::string what;
    std::size_t changesKept = 0;
  };

  explicit SaveWriter(Commit commit);
  // Waits for every save handed over to be committed (or to fail) before the thread ends.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Returns at once; the save is committed after every save handed over before it.
  void hand(SaveBatch batch);
  // Waits until every save handed over so far has been committed or has failed.
  void waitIdle();
  // True when a failed save's changes wait for the next save.
  bool holdsFailedChanges();
  // The failures not yet taken, oldest first. Cheap to ask when there are none.
  std::vector<Failure> takeFailures();

 private:
  void run();

  Commit commit_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a save arrived, or the writer is to stop
  std::condition_variable idle_;  // the queue ran empty
  std::deque<SaveBatch> queue_;
  std::optional<SaveBatch> failed_;  // changes of failed commits, for the next one
  std::vector<Failure> failures_;
  std::atomic<bool> failuresWaiting_{false};
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: started once everything above is ready
};

}  // namespace sp
