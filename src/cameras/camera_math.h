#pragma once

namespace sp {

// v within [min, max]; when the limits are crossed (min > max), min wins.
float clampRange(float v, float min, float max);
// Brings an angle once into (-360, 360) and then into [min, max].
float clampAngle(float angle, float min, float max);
// a + (b - a) * t with t kept within 0..1.
float lerpClamped(float a, float b, float t);
// Like lerpClamped, but the turn from a to b takes the shorter way round.
float lerpAngle(float a, float b, float t);
// An angle in degrees brought into (-180, 180].
float signedAngle(float degrees);

}  // namespace sp
