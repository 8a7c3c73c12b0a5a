#pragma once

#include <fmt/format.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

class Component;

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Diagnostic lines: written through spdlog and kept in memory so tests and scripts can read them.
void logInfo(std::string_view text);
void logError(std::string_view text);

template <class... Args>
void logInfo(fmt::format_string<Args...> format, Args&&... args) {
  logInfo(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}
template <class... Args>
void logError(fmt::format_string<Args...> format, Args&&... args) {
  logError(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

// What one component has reported: each distinct problem text is logged once as an error however
// often the fault is met, so a fault that lasts does not flood the log.
class ProblemLog {
 public:
  template <class... Args>
  void error(fmt::format_string<Args...> format, Args&&... args) {
    errorText(fmt::format(format, std::forward<Args>(args)...));
  }
  // True when the text had not been logged yet (and now is).
  bool errorText(const std::string& text);
  // Bad scene data of one field: "<Type> on "<object>": <field> <problem>", logged for the first
  // problem of that field only.
  void error(const Component& owner, std::string_view field, std::string_view problem);
  // Forgets what was logged: a problem met again after it was mended is logged again.
  void clear() { seen_.clear(); }

 private:
  bool firstTime(std::string key);

  std::vector<std::string> seen_;
};

// The newest lines are kept in memory, bounded in count and in bytes (the oldest go first); a
// line longer than kMaxLogLineBytes is cut to that length and notes how much was cut. They are
// held in blocks, so a new line never moves the ones before it (a frame that logs stays cheap
// however many lines are kept).
inline constexpr std::size_t kMaxLogLineBytes = std::size_t{64} * 1024;
inline constexpr std::size_t kMaxKeptLogBytes = std::size_t{16} * 1024 * 1024;
const std::deque<LogLine>& logLines();
std::size_t logKeptBytes();
bool logContains(std::string_view text);
void clearLog();
// Whether lines are also printed (on by default; tests and benchmarks may turn it off).
void setLogEcho(bool echo);
// Called with every error line as it is logged (one listener; an empty one removes it).
using LogErrorListener = std::function<void(std::string_view text)>;
void setLogErrorListener(LogErrorListener listener);

}  // namespace sp
