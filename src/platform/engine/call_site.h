#pragma once

namespace sp {

// Where a call is written in the source. As a defaulted parameter (`CallSite caller = {}`) the
// compiler fills in the place of each call.
struct CallSite {
  const char* file;
  int line;

  CallSite(const char* fileName = __builtin_FILE(), int lineNumber = __builtin_LINE())
      : file(fileName), line(lineNumber) {}
};

}  // namespace sp
