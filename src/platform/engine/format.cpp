/*
 * Turns coin counts, countdown times and floats into label text. The group separator is one shared
 * string, so setGroupSeparator affects only coin labels made afterwards. Countdown values are
 * rounded separately, without carrying seconds into minutes.
 */
#include "platform/engine/format.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace sp {
namespace {

std::string& groupSeparator() {
  // Created on first use, so it is ready even for calls during static initialisation.
  static std::string separator = ",";
  return separator;
}

// Out-of-range values saturate (NaN reads 0), so no cast overflows.
long long roundHalfAway(float value) {
  const double rounded = std::round(static_cast<double>(value));
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (std::isnan(rounded)) return 0;
  if (rounded >= kTwoTo63) return std::numeric_limits<long long>::max();
  if (rounded < -kTwoTo63) return std::numeric_limits<long long>::min();
  return static_cast<long long>(rounded);
}

}  // namespace

void setGroupSeparator(std::string separator) {
  groupSeparator() = std::move(separator);
}

std::string formatCoins(long long coins) {
  const bool negative = coins < 0;
  // Work on the magnitude as unsigned so the smallest value does not overflow.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(coins)
                                          : static_cast<unsigned long long>(coins);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Counts the digits still to come: 1234567 gets separators before indexes 1 and 4.
    if (i > 0 && (n - i) % 3 == 0) out += groupSeparator();
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string formatCountdown(float minutes, float seconds) {
  long long m = roundHalfAway(minutes);
  long long s = roundHalfAway(seconds);
  // The sign is written by hand so the zero padding covers the digits alone: -5 seconds gives
  // "0:-05".
  if (s < 0) return fmt::format("{}:-{:02}", m, 0ULL - static_cast<unsigned long long>(s));
  return fmt::format("{}:{:02}", m, s);
}

std::string formatShortest(float value) {
  return fmt::format("{}", value);
}

}  // namespace sp
