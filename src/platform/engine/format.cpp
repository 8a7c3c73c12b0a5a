#include "platform/engine/format.h"

#include <fmt/format.h>

#include <cmath>

namespace sp {
namespace {

std::string& groupSeparator() {
  static std::string separator = ",";
  return separator;
}

long long roundHalfAway(float value) {
  return static_cast<long long>(std::round(static_cast<double>(value)));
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
    if (i > 0 && (n - i) % 3 == 0) out += groupSeparator();
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string formatCountdown(float minutes, float seconds) {
  long long m = roundHalfAway(minutes);
  long long s = roundHalfAway(seconds);
  if (s < 0) return fmt::format("{}:-{:02}", m, -s);
  return fmt::format("{}:{:02}", m, s);
}

std::string formatShortest(float value) {
  return fmt::format("{}", value);
}

}  // namespace sp
