#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace sp {

// Integer arithmetic for counters, coins and health that stops at the ends of int instead of
// overflowing.
constexpr int clampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

constexpr int saturatingAdd(int a, int b) {
  return clampToInt(std::int64_t{a} + b);
}

constexpr int saturatingSub(int a, int b) {
  return clampToInt(std::int64_t{a} - b);
}

}  // namespace sp
