#include "platform/sdk/sdk_main_thread.h"

#include <algorithm>

namespace sp {
namespace {
constexpr double kTimeEpsilon = 1e-9;
}

void SdkMainThread::post(double realSeconds, std::function<void()> action) {
  if (!action) return;
  // Posted during a frame, a zero delay still waits for the next frame's start.
  pending_.push_back(
      {engine_.time().realTime + std::max(0.0, realSeconds), ++serial_, std::move(action)});
}

void SdkMainThread::frameStart() {
  const double now = engine_.time().realTime + kTimeEpsilon;
  // Most frames nothing is due (a banner's next refresh is always pending): leave the list be.
  if (std::none_of(pending_.begin(), pending_.end(),
                   [now](const Pending& p) { return p.due <= now; }))
    return;
  // Each action posted so far that is due runs once; what they post waits for a later frame.
  std::vector<Pending> due;
  std::vector<Pending> later;
  for (auto& p : pending_) (p.due <= now ? due : later).push_back(std::move(p));
  pending_ = std::move(later);
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.serial < b.serial;
  });
  for (auto& p : due) p.action();
}

}  // namespace sp
