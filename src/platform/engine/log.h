#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace sp {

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

const std::vector<LogLine>& logLines();
bool logContains(std::string_view text);
void clearLog();
// Whether lines are also printed (on by default; tests and benchmarks may turn it off).
void setLogEcho(bool echo);

}  // namespace sp
