/*
 * Listens to the log's errors, prints a line the first time it appears and only counts it
 * afterwards. The kept lines serve as both the filter for repeats and the source of the closing
 * summary, which finish() prints after it stops listening.
 */
#include "app/error_relay.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

#include "platform/engine/log.h"

namespace sp {
namespace {

// A broken scene can log thousands of distinct lines; past this many only the count grows.
constexpr std::size_t kMaxDistinct = 200;

}  // namespace

ErrorRelay::ErrorRelay(std::ostream& out) : out_(out) {
  setLogErrorListener([this](std::string_view text) { relay(text); });
}

ErrorRelay::~ErrorRelay() {
  // After finish() the listener is already gone, and clearing it again could remove one that a
  // later relay has set.
  if (listening_) setLogErrorListener({});
}

void ErrorRelay::relay(std::string_view text) {
  const auto found =
      std::find_if(seen_.begin(), seen_.end(), [&](const Seen& seen) { return seen.text == text; });
  if (found != seen_.end()) {
    ++found->count;
    return;
  }
  // The search comes first, so a line already kept is still counted when the list is full.
  if (seen_.size() == kMaxDistinct) {
    ++dropped_;
    return;
  }
  seen_.push_back({std::string(text), 1});
  if (beforePrint_) beforePrint_();
  out_ << "game error: " << text << "\n" << std::flush;
}

void ErrorRelay::finish() {
  if (!listening_) return;
  setLogErrorListener({});
  listening_ = false;
  for (const Seen& seen : seen_)
    if (seen.count > 1) out_ << fmt::format("game error, {} times: {}\n", seen.count, seen.text);
  if (dropped_ > 0) out_ << fmt::format("... and {} more game error lines\n", dropped_);
  out_.flush();
}

std::string ErrorRelay::cause() const {
  if (seen_.empty()) return {};
  return seen_.size() == 1
             ? fmt::format("the game error: {}", seen_.front().text)
             : fmt::format("the first of {} game errors: {}", seen_.size(), seen_.front().text);
}

}  // namespace sp
