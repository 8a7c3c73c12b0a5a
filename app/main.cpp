/*
 * Sends `play` to the window client and everything else to the general command line; a build
 * without a window answers `play` with status 2.
 */
#include <cstring>
#include <iostream>

#include "app/cli.h"
#ifdef SP_HAS_WINDOW
#include "app/window/window_client.h"
#endif

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "play") == 0) {
#ifdef SP_HAS_WINDOW
    // Skipping one argument makes `play` the new argv[0].
    return sp::runWindowCommandLine(argc - 1, argv + 1);
#else
    std::cerr << "saddle-patrol play: this build has no window client (SDL2, Dear ImGui and "
                 "libepoxy were not found when it was configured)\n";
    return 2;
#endif
  }
#ifdef SP_HAS_WINDOW
  return sp::runCommandLine(argc, argv, &sp::watchReplayInWindow);
#else
  return sp::runCommandLine(argc, argv);
#endif
}
