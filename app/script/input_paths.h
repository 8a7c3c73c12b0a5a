#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/script/parser.h"
#include "app/script/paths.h"

namespace sp {
class Engine;
}

namespace sp::script {

// Paths into the engine's virtual input:
//   input.axis "NAME"          a named axis (an axis never set reads the engine's axis)
//   input.button "NAME"        whether a named button is held (set true presses, false releases)
//   input.joystick.horizontal  the axes of the scene's on-screen joystick, each within -1..1
//   input.joystick.vertical
// True when words[pos - 1] (already read into out.text) starts one; `error` then tells whether it
// was read in full, and pos moves past the name it takes.
bool parseInputPath(const std::vector<std::string>& words, std::size_t& pos, Path& out,
                    std::string& error);

std::string resolveInputPlace(Engine& engine, const Path& path, Place& out);

}  // namespace sp::script
