/*
 * Redraws a campaign's status on one output line: each draw wipes what stood there, writes the
 * formatted text and stamps the time from which the next due check counts.
 */
#include "app/autopilot/progress_line.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

namespace sp::autopilot {
namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
constexpr int kBarWidth = 12;
// Back to the first column, then erase to the line's end, so a shorter text leaves no tail of a
// longer one.
constexpr const char* kWipeLine = "\r\033[K";

}  // namespace

std::string progressText(const ProgressStatus& status, std::size_t width) {
  // A total of 0 counts as 1 to keep the division defined; 3 of 8 done fills 3 * 12 / 8 = 4 cells.
  const int total = std::max(status.total, 1);
  const int filled = std::clamp(status.done, 0, total) * kBarWidth / total;
  std::string objective = status.objective;
  for (char& c : objective)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  if (objective.size() > width) objective = objective.substr(0, width - 3) + "...";
  return fmt::format("[{}{}] {}/{} mission {}{}: {} | {:.1f} s, {} kill{}",
                     std::string(static_cast<std::size_t>(filled), '#'),
                     std::string(static_cast<std::size_t>(kBarWidth - filled), '.'), status.done,
                     status.total, status.mission,
                     status.attempt > 1 ? fmt::format(" (try {})", status.attempt) : "", objective,
                     status.gameTime, status.kills, status.kills == 1 ? "" : "s");
}

bool ProgressLine::due() const {
  return std::chrono::steady_clock::now() - last_ >= kRedrawEvery;
}

void ProgressLine::draw(const ProgressStatus& status) {
  last_ = std::chrono::steady_clock::now();
  out_ << kWipeLine << progressText(status) << std::flush;
  shown_ = true;
}

void ProgressLine::clear() {
  // With nothing drawn, no control codes reach the output.
  if (!shown_) return;
  out_ << kWipeLine << std::flush;
  shown_ = false;
}

}  // namespace sp::autopilot
