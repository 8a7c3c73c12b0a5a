#pragma once

#include <cstdint>

namespace sp {

// The engine's clocks. Game time is scaled by the time scale; real time is not.
struct Time {
  static constexpr float kFixedStep = 0.02f;

  double gameTime = 0;  // scaled seconds since start
  double realTime = 0;  // unscaled seconds since start
  float deltaTime = 0;  // scaled seconds of this frame (the fixed step inside physics steps)
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double frameTime = 1.0 / 60.0;  // real seconds a headless frame advances
  std::int64_t frameCount = 0;
};

}  // namespace sp
