#include "platform/packages/reward_time_text.h"

#include <date/date.h>

#include <cctype>
#include <locale>
#include <sstream>

namespace sp {
namespace {

constexpr std::chrono::minutes kLargestOffset{14 * 60};

bool digitsAt(std::string_view text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

bool charAt(std::string_view text, std::size_t at, char c) {
  return at < text.size() && text[at] == c;
}

// The exact shape of the text, before the date library reads its values. Returns the text with
// a "Z" suffix spelled as the offset "+00:00", or nothing when the shape is wrong.
std::optional<std::string> checkedShape(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS
  if (!digitsAt(text, 0, 4) || !charAt(text, 4, '-') || !digitsAt(text, 5, 2) ||
      !charAt(text, 7, '-') || !digitsAt(text, 8, 2) || !charAt(text, 10, 'T') ||
      !digitsAt(text, 11, 2) || !charAt(text, 13, ':') || !digitsAt(text, 14, 2) ||
      !charAt(text, 16, ':') || !digitsAt(text, 17, 2))
    return std::nullopt;
  std::size_t at = 19;
  if (charAt(text, at, '.')) {
    std::size_t digits = 0;
    while (digitsAt(text, at + 1 + digits, 1)) ++digits;
    if (digits < 1 || digits > 7) return std::nullopt;
    at += 1 + digits;
  }
  std::string shaped(text.substr(0, at));
  const std::string_view zone = text.substr(at);
  if (zone == "Z") return shaped + "+00:00";
  if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !digitsAt(zone, 1, 2) ||
      zone[3] != ':' || !digitsAt(zone, 4, 2))
    return std::nullopt;
  return shaped + std::string(zone);
}

}  // namespace

std::string formatRewardTime(WallClock::TimePoint utc) {
  return date::format("%FT%T+00:00", utc);
}

std::optional<WallClock::TimePoint> parseRewardTime(std::string_view text) {
  const auto shaped = checkedShape(text);
  if (!shaped) return std::nullopt;
  // Minutes of the offset must be below 60; the date library would carry them into the hour.
  if ((*shaped)[shaped->size() - 2] >= '6') return std::nullopt;

  std::istringstream in(*shaped);
  in.imbue(std::locale::classic());
  date::sys_time<WallClock::Duration> utc;
  std::chrono::minutes offset{0};
  in >> date::parse("%FT%T%Ez", utc, offset);
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  if (offset > kLargestOffset || offset < -kLargestOffset) return std::nullopt;
  const WallClock::TimePoint time{utc.time_since_epoch()};
  if (time < WallClock::kEarliest || time > WallClock::kLatest) return std::nullopt;
  return time;
}

}  // namespace sp
