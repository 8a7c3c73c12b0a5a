#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/engine.h"

namespace sp {

// Where the simulated SDKs do their work "in the background": an action posted with a delay of
// real time runs at the start of the first frame after the delay, on the main thread, so every
// SDK callback reaches the game at a frame boundary (never inside the call that asked for it).
class SdkMainThread : public EngineSystem {
 public:
  explicit SdkMainThread(Engine& engine) : engine_(engine) {}

  void post(double realSeconds, std::function<void()> action);
  // Runs at the next frame's start.
  void nextFrame(std::function<void()> action) { post(0, std::move(action)); }
  std::size_t pending() const { return pending_.size(); }

  void frameStart() override;

 private:
  struct Pending {
    double due;
    std::uint64_t serial;
    std::function<void()> action;
  };
  Engine& engine_;
  std::vector<Pending> pending_;
  std::uint64_t serial_ = 0;
};

}  // namespace sp
