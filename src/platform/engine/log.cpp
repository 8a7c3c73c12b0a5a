#include "platform/engine/log.h"

#include <spdlog/spdlog.h>

namespace sp {
namespace {

constexpr std::size_t kMaxKeptLines = 100000;

struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
};

LogState& state() {
  static LogState s;
  return s;
}

void keep(LogLevel level, std::string_view text) {
  auto& lines = state().lines;
  if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
  lines.push_back({level, std::string(text)});
}

}  // namespace

void logInfo(std::string_view text) {
  keep(LogLevel::Info, text);
  if (state().echo) spdlog::info("{}", text);
}

void logError(std::string_view text) {
  keep(LogLevel::Error, text);
  if (state().echo) spdlog::error("{}", text);
}

const std::vector<LogLine>& logLines() {
  return state().lines;
}

bool logContains(std::string_view text) {
  for (const auto& line : state().lines)
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

void clearLog() {
  state().lines.clear();
}

void setLogEcho(bool echo) {
  state().echo = echo;
}

}  // namespace sp
