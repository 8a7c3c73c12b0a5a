#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

namespace sp::autopilot {

// Where the campaign stands, as the progress bar shows it.
struct ProgressStatus {
  int done = 0;   // missions finished so far
  int total = 0;  // missions to play in all
  int mission = 0;
  int attempt = 1;
  std::string objective;
  double gameTime = 0;  // seconds into the current mission
  long long kills = 0;
};

// One terminal line redrawn in place, at most a few times a wall second.
class ProgressLine {
 public:
  explicit ProgressLine(std::ostream& out) : out_(out) {}
  // True when a redraw is due; reading the status is only worth it then.
  bool due() const;
  void draw(const ProgressStatus& status);
  // Wipes the line so that other output starts on a clean one.
  void clear();

 private:
  std::ostream& out_;
  std::chrono::steady_clock::time_point last_{};
  bool shown_ = false;
};

// The text of the line, without the terminal's control codes; `width` bounds the objective.
std::string progressText(const ProgressStatus& status, std::size_t width = 40);

}  // namespace sp::autopilot
