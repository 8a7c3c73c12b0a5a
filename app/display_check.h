#pragma once

#include <cstdlib>
#include <string>

namespace sp {

// Why no window can be shown here, or empty when a display is named. An explicit
// SDL_VIDEODRIVER (an off-screen one, say) is taken as the user's choice.
inline std::string missingDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return {};
  }
  return "no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

}  // namespace sp
