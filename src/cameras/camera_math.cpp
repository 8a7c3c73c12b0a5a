/*
 * Clamping, interpolation and angle wrapping for the cameras, with angles in degrees.
 */
#include "cameras/camera_math.h"

#include <algorithm>
#include <cmath>

namespace sp {

float clampRange(float v, float min, float max) {
  return std::max(min, std::min(v, max));
}

float clampAngle(float angle, float min, float max) {
  // Only one turn is taken off: 370 becomes 10, but 800 becomes 440 before the clamp.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return clampRange(angle, min, max);
}

float lerpClamped(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float lerpAngle(float a, float b, float t) {
  float delta = std::fmod(b - a, 360.0f);
  // Picks the shorter way round: 350 to 10 gives -340, then 20, so halfway is 360, left unwrapped.
  if (delta < 0) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * std::clamp(t, 0.0f, 1.0f);
}

float signedAngle(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped > 180.0f) wrapped -= 360.0f;
  if (wrapped <= -180.0f) wrapped += 360.0f;
  return wrapped;
}

}  // namespace sp
