#pragma once

#include <filesystem>
#include <iosfwd>

namespace sp {

namespace replay {
struct PlayOptions;
}

// `saddle-patrol play`: the game in a window with a person at the controls. Takes the headless
// game's options plus the window's own (screenshots, a scripted path, pacing).
int runWindowCommandLine(int argc, char** argv);

// `saddle-patrol replay FILE --window`: plays the replay headless as ever, drawing each frame in a
// window at 60 frames per second; closing the window stops it. Exit status as for the replay.
int watchReplayInWindow(const std::filesystem::path& file, const replay::PlayOptions& options,
                        std::ostream& out);

}  // namespace sp
