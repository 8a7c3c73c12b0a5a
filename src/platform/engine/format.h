#pragma once

#include <string>

namespace sp {

// Coin labels: "{0:#,###0}", digits grouped by threes with the device locale's separator
// (English "," by default): 1234567 -> "1,234,567", 0 -> "0".
std::string formatCoins(long long coins);
void setGroupSeparator(std::string separator);

// Countdown labels: "{0:0}:{1:00}", each value rounded half away from zero, the second at least
// two digits: (1, 15.4) -> "1:15".
std::string formatCountdown(float minutes, float seconds);

// The shortest text that reads back as the same float: 1 -> "1", 0.5 -> "0.5".
std::string formatShortest(float value);

}  // namespace sp
