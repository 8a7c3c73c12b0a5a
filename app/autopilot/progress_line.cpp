/*
 * Shows a campaign's progress as one terminal row rewritten in place. draw wipes the row and
 * writes what progressText fits into the given width; clear wipes it so other output can follow.
 * draw records its time in last_ but does not consult due itself, so the pacing rests with the
 * caller.
 */
#include "app/autopilot/progress_line.h"

#include <fmt/format.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace sp::autopilot {
namespace {

constexpr int kBarWidth = 12;
constexpr std::size_t kMinObjective = 8;  // narrower than this, the objective is left out
constexpr const char* kWipeLine = "\r\033[K";

// Cuts at a character boundary (the objective may hold UTF-8).
std::string cut(const std::string& text, std::size_t bytes) {
  // text[bytes] is the first byte dropped. While it is a continuation byte the cut moves back, so
  // a split character goes as a whole.
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

}  // namespace

std::string progressText(const ProgressStatus& status, std::size_t columns) {
  const int total = std::max(status.total, 1);
  // Integer division rounds down: 5 of 8 missions fill 7 of 12 cells, and the bar is full only
  // once done reaches total.
  const int filled = std::clamp(status.done, 0, total) * kBarWidth / total;
  std::string objective = status.objective;
  // A line break would leave text on rows that the wipe, which clears a single row, does not
  // reach.
  for (char& c : objective)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  const std::string head = fmt::format(
      "[{}{}] {}/{} mission {}{}", std::string(static_cast<std::size_t>(filled), '#'),
      std::string(static_cast<std::size_t>(kBarWidth - filled), '.'), status.done, status.total,
      status.mission, status.attempt > 1 ? fmt::format(" (try {})", status.attempt) : "");
  const std::string tail = fmt::format(" | {:.1f} s, {} kill{}", status.gameTime, status.kills,
                                       status.kills == 1 ? "" : "s");
  const std::size_t width = columns > 1 ? columns - 1 : 1;
  const std::size_t fixed = head.size() + 2 + tail.size();
  if (fixed + kMinObjective > width) return cut(head + tail, width);
  const std::size_t room = width - fixed;
  // The check above leaves a room of at least 8, so room - 3 cannot wrap around.
  if (objective.size() > room) objective = cut(objective, room - 3) + "...";
  return head + ": " + objective + tail;
}

std::size_t terminalColumns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  if (const char* columns = std::getenv("COLUMNS")) {
    const long value = std::strtol(columns, nullptr, 10);
    if (value > 0 && value < 10000) return static_cast<std::size_t>(value);
  }
  return 80;
}

bool ProgressLine::due() const {
  // The constructor sets last_ 800 ms ahead, which puts the first redraw one second after it.
  return std::chrono::steady_clock::now() - last_ >= kRedrawEvery;
}

void ProgressLine::draw(const ProgressStatus& status, std::size_t columns) {
  last_ = std::chrono::steady_clock::now();
  out_ << kWipeLine << progressText(status, columns) << std::flush;
  shown_ = true;
}

void ProgressLine::clear() {
  if (!shown_) return;
  out_ << kWipeLine << std::flush;
  shown_ = false;
}

}  // namespace sp::autopilot
