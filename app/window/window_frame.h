#pragma once

#include <optional>

#include "platform/window/gl_window.h"

namespace sp {
class Engine;
}

namespace sp::window {

class Inspector;
class ShapeRenderer;
class WidgetLayer;
class WorldView;
class WindowInput;

// What draws one frame of the game in the window.
struct FrameDrawers {
  GlWindow& gl;
  ShapeRenderer& shapes;
  WidgetLayer& widgets;
  WindowInput& input;
  WorldView& world;
  Inspector* inspector = nullptr;  // drawn over everything when there is one
};

// Draws the world, its widgets, the ads and (with `debug`) the overlay into the back buffer; the
// caller presents it. `frameMs` is the last frame's time for the overlay.
void drawGameFrame(Engine& engine, FrameDrawers& drawers,
                   const std::optional<GlWindow::Pointer>& scripted, bool debug, double frameMs);

}  // namespace sp::window
