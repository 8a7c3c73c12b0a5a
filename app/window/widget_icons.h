#pragma once

#include <imgui.h>

#include <string_view>

namespace sp::window {

// Draws the named icon (a scene's button icon, or "lock" and "check" for the level marks) in the
// square of side `size` at `at`; unknown names draw nothing.
void drawIcon(ImDrawList* draw, std::string_view name, ImVec2 at, float size, ImU32 colour);

}  // namespace sp::window
