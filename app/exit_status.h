#pragma once

namespace sp {

// The exit statuses of every saddle-patrol command.
inline constexpr int kExitSuccess = 0;
// The run ran and failed: a mission lost, an expectation failed, a replay ended elsewhere.
inline constexpr int kExitFailed = 1;
// Bad usage or bad input: an unknown option, a value out of range, a file that cannot be read.
inline constexpr int kExitBadInput = 2;

inline constexpr const char* kExitStatusHelp =
    "Exit status: 0 success; 1 the run ran and failed (a mission lost, an expectation failed, a "
    "replay ended elsewhere, a scene did not load); 2 bad usage or bad input (an unknown option, "
    "a value out of range, a file or folder that cannot be read or written).";

}  // namespace sp
