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

// Paths into the device's own input, what a player's hands give the engine:
//   input.device.axis "NAME"   an engine axis ("Mouse X", "Mouse Y", "Mouse ScrollWheel"); it
//                              keeps its value over the frames until set again
//   input.key "NAME"           whether a key is held (true presses it, false lets it go)
//   input.pointer              whether pointer button 0 is held (true presses, false releases)
//   input.pointer.position     where the pointer is, [x, y] in pixels from the bottom left
//   input.touch N              where finger N (0 to 9) is, none when it is up; set a vector to
//                              put it down or move it (its movement lasts one frame), none to lift
//   input.touches              how many fingers are down (read only)
// True when words[pos - 1] (already read into out.text) starts one; `error` then tells whether it
// was read in full, and pos moves past the name it takes.
// Reads the quoted name that follows a path's head (`input.axis "Horizontal"`) into
// out.segments and out.text; the error says what the path needs when the name is missing.
std::string readPathName(const std::vector<std::string>& words, std::size_t& pos, Path& out);

bool parseDevicePath(const std::vector<std::string>& words, std::size_t& pos, Path& out,
                     std::string& error);

// Empty when `path` is not one of them, else resolves it into `out` (`handled` says which).
std::string resolveDevicePlace(Engine& engine, const Path& path, Place& out, bool& handled);

}  // namespace sp::script
