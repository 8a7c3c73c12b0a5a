#pragma once

namespace sp {

// The saddle-patrol command line: runs the game headless, or one of its subcommands.
int runCommandLine(int argc, char** argv);

}  // namespace sp
