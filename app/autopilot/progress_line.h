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

// One terminal line redrawn in place, at most a few times a wall second. Nothing is drawn in
// the first wall second: a run that ends sooner needs no bar.
class ProgressLine {
 public:
  explicit ProgressLine(std::ostream& out)
      : out_(out), last_(std::chrono::steady_clock::now() + kFirstDrawAfter - kRedrawEvery) {}
  // True when a redraw is due; reading the status is only worth it then.
  bool due() const;
  void draw(const ProgressStatus& status, std::size_t columns);
  // Wipes the line so that other output starts on a clean one.
  void clear();

  static constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
  static constexpr auto kFirstDrawAfter = std::chrono::milliseconds(1000);

 private:
  std::ostream& out_;
  std::chrono::steady_clock::time_point last_;
  bool shown_ = false;
};

// The text of the line, without the terminal's control codes, cut to fit `columns` less one
// (a line that reaches the last column wraps on some terminals); the objective gives way first.
std::string progressText(const ProgressStatus& status, std::size_t columns = 80);

// The width of the terminal on standard output: its window size, else $COLUMNS, else 80.
std::size_t terminalColumns();

}  // namespace sp::autopilot
