#include "platform/store/save_writer.h"

#include <pthread.h>
#include <sched.h>

#include <exception>
#include <utility>

namespace sp {

SaveWriter::SaveWriter(Commit commit) : commit_(std::move(commit)), thread_([this] { run(); }) {}

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SaveWriter::hand(SaveBatch batch) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(batch));
  }
  wake_.notify_one();
}

void SaveWriter::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool SaveWriter::holdsFailedChanges() {
  std::lock_guard lock(mutex_);
  return failed_.has_value();
}

std::vector<SaveWriter::Failure> SaveWriter::takeFailures() {
  if (!failuresWaiting_.load(std::memory_order_acquire)) return {};
  std::lock_guard lock(mutex_);
  failuresWaiting_.store(false, std::memory_order_relaxed);
  return std::exchange(failures_, {});
}

namespace {

// The writer works in the background of the game's frames: as a batch thread, a save handed over
// wakes it without taking the processor from the frame that handed it, even when both share one
// core. It still gets its fair share of processor time, so saves land as soon as before.
void yieldToTheFrameOnWake() {
#ifdef SCHED_BATCH
  sched_param param{};
  param.sched_priority = 0;
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);  // left as it is where refused
#endif
}

}  // namespace

void SaveWriter::run() {
  yieldToTheFrameOnWake();
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and every save is written
    SaveBatch batch = std::move(queue_.front());
    queue_.pop_front();
    if (failed_) {
      failed_->mergeNewer(std::move(batch));
      batch = std::move(*failed_);
      failed_.reset();
    }
    busy_ = true;
    lock.unlock();
    std::optional<std::string> failure;
    try {
      failure = commit_(batch);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    lock.lock();
    busy_ = false;
    if (failure) {
      failures_.push_back({std::move(*failure), batch.size()});
      failuresWaiting_.store(true, std::memory_order_release);
      failed_ = std::move(batch);
    }
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace sp
