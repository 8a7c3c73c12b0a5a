#pragma once

namespace sp::window {

// Text height of the widgets on a 1280x720 screen; they scale with the window.
inline constexpr float kTextPixels = 22;

// The widgets' font and colours: DejaVu Sans (Debian's fonts-dejavu-core) loaded large so that
// it stays sharp when scaled to a 1920x1080 screen, ImGui's own font where it is missing. Call
// once after the window opens, before its first frame.
void styleWidgets();

}  // namespace sp::window
