#pragma once

#include <filesystem>
#include <iosfwd>

namespace sp {

namespace replay {
struct PlayOptions;
}

// Plays a replay in a window: what `saddle-patrol replay FILE --window` runs in a build with the
// window client. Returns the exit status.
using ReplayWatcher = int (*)(const std::filesystem::path& file, const replay::PlayOptions& options,
                              std::ostream& out);

// The saddle-patrol command line: runs the game headless, or one of its subcommands.
// `watcher` plays replays in a window; without one, `replay --window` is refused.
int runCommandLine(int argc, char** argv, ReplayWatcher watcher = nullptr);

}  // namespace sp
