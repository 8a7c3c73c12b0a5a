#pragma once

namespace sp {

// `saddle-patrol play`: the game in a window with a person at the controls. Takes the headless
// game's options plus the window's own (screenshots, a scripted path, pacing).
int runWindowCommandLine(int argc, char** argv);

}  // namespace sp
