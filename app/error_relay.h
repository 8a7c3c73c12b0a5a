#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace sp {

// Passes the game's error lines on to the user while a run lasts: each distinct line is printed
// once, as it is logged, and the ones that came back are counted in finish(). Only one relay
// listens at a time.
class ErrorRelay {
 public:
  explicit ErrorRelay(std::ostream& out);
  ~ErrorRelay();
  ErrorRelay(const ErrorRelay&) = delete;
  ErrorRelay& operator=(const ErrorRelay&) = delete;

  // Runs before each printed line (to wipe a progress bar, say).
  void beforePrint(std::function<void()> wipe) { beforePrint_ = std::move(wipe); }
  // Prints how often each repeated line came; stops listening.
  void finish();
  bool empty() const { return seen_.empty(); }
  // The first error, for a closing line: "the first game error: ...".
  std::string cause() const;

 private:
  struct Seen {
    std::string text;
    int count = 0;
  };
  void relay(std::string_view text);

  std::ostream& out_;
  std::function<void()> beforePrint_;
  std::vector<Seen> seen_;
  long long dropped_ = 0;  // lines past the distinct ones kept
  bool listening_ = true;
};

}  // namespace sp
