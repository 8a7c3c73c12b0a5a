/*
 * Stores diagnostic lines in one process-wide queue and echoes them through spdlog. Each line is
 * cut to its bound, kept, then printed if echo is on; an error goes to the listener last, so the
 * listener already finds it among the kept lines. ProblemLog sits on top and passes an error on
 * only when its key is new. Nothing here locks, so callers must not log from several threads at
 * once.
 */
#include "platform/engine/log.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"

namespace sp {
namespace {

constexpr std::size_t kMaxKeptLines = 100000;

struct LogState {
  std::deque<LogLine> lines;
  std::size_t bytes = 0;  // text bytes of the kept lines
  bool echo = true;
  LogErrorListener errorListener;
};

LogState& state() {
  static LogState s;
  return s;
}

// Drops the oldest lines, down to half of either bound, so trimming stays rare.
void trimFor(std::size_t incomingBytes) {
  auto& s = state();
  // At 100000 short lines the next one drops 50000, and 50001 remain once it is added.
  if (s.lines.size() < kMaxKeptLines && s.bytes + incomingBytes <= kMaxKeptLogBytes) return;
  std::size_t drop = 0;
  std::size_t dropped = 0;
  while (drop < s.lines.size() &&
         (s.lines.size() - drop > kMaxKeptLines / 2 || s.bytes - dropped > kMaxKeptLogBytes / 2)) {
    dropped += s.lines[drop].text.size();
    ++drop;
  }
  s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(drop));
  s.bytes -= dropped;
}

void keep(LogLevel level, std::string_view text) {
  trimFor(text.size());
  state().lines.push_back({level, std::string(text)});
  state().bytes += text.size();
}

// A line longer than the bound is cut (at a character boundary) and says how much is missing.
std::string_view bounded(std::string_view text, std::string& storage) {
  if (text.size() <= kMaxLogLineBytes) return text;
  // text[cut] is the first byte left out. While it is a UTF-8 continuation byte the cut moves
  // back: a three-byte character starting at byte 65535 is dropped whole, with the cut at 65535.
  std::size_t cut = kMaxLogLineBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  storage = fmt::format("{}… ({} more bytes)", text.substr(0, cut), text.size() - cut);
  return storage;
}

}  // namespace

void logInfo(std::string_view text) {
  std::string storage;
  text = bounded(text, storage);
  keep(LogLevel::Info, text);
  if (state().echo) spdlog::info("{}", text);
}

void logError(std::string_view text) {
  std::string storage;
  text = bounded(text, storage);
  keep(LogLevel::Error, text);
  if (state().echo) spdlog::error("{}", text);
  // The text may view the local storage, so a listener that needs it after returning must copy it.
  if (state().errorListener) state().errorListener(text);
}

void setLogErrorListener(LogErrorListener listener) {
  state().errorListener = std::move(listener);
}

bool ProblemLog::firstTime(std::string key) {
  if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) return false;
  seen_.push_back(std::move(key));
  return true;
}

bool ProblemLog::errorText(const std::string& text) {
  if (!firstTime("text " + text)) return false;
  logError(std::string_view(text));
  return true;
}

void ProblemLog::error(const Component& owner, std::string_view field, std::string_view problem) {
  // The problem is not part of the key, so a different problem of the same field stays silent
  // until clear().
  if (!firstTime(fmt::format("field {}", field))) return;
  logError("{} on \"{}\": {} {}", owner.type().name, owner.gameObject().name(), field, problem);
}

const std::deque<LogLine>& logLines() {
  return state().lines;
}

bool logContains(std::string_view text) {
  for (const auto& line : state().lines)
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

void clearLog() {
  state().lines.clear();
  state().bytes = 0;
}

std::size_t logKeptBytes() {
  return state().bytes;
}

void setLogEcho(bool echo) {
  state().echo = echo;
}

}  // namespace sp
