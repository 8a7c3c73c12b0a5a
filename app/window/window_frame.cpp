/*
 * Draws one window frame in a fixed order: the world, the debug shapes, the widgets, the ads, the
 * debug text and the inspector, all between the window's beginFrame and render. It neither
 * presents the picture nor steps the engine; both are left to the caller.
 */
#include "app/window/window_frame.h"

#include <fmt/format.h>
#include <imgui.h>

#include <string>

#include "app/window/ad_overlay.h"
#include "app/window/inspector.h"
#include "app/window/scene_view.h"
#include "app/window/widget_layer.h"
#include "app/window/window_input.h"
#include "app/window/world_view.h"
#include "platform/engine/engine.h"

namespace sp::window {
namespace {

void drawDebugText(const Engine& engine, double frameMs) {
  // The frame time is 0 until a first frame has been timed, and the rate then reads 0 instead of
  // dividing by zero; 20 ms reads as 50 fps.
  const std::string text =
      fmt::format("{:.1f} ms ({:.0f} fps)  scene {}  time scale {:.2f}  frame {}", frameMs,
                  frameMs > 0 ? 1000.0 / frameMs : 0.0, engine.activeSceneName(),
                  engine.timeScale(), engine.time().frameCount);
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  const ImVec2 size = ImGui::CalcTextSize(text.c_str());
  // Anchored to the bottom right: text 400 pixels wide on a 1280 screen starts at 870.
  const float x = ImGui::GetIO().DisplaySize.x - size.x - 10;
  const float y = ImGui::GetIO().DisplaySize.y - size.y - 12;
  draw->AddRectFilled({x - 4, y - 4}, {x + size.x + 4, y + size.y + 4}, IM_COL32(0, 0, 0, 170));
  draw->AddText({x, y}, IM_COL32(255, 255, 120, 255), text.c_str());
}

}  // namespace

void drawGameFrame(Engine& engine, FrameDrawers& drawers,
                   const std::optional<GlWindow::Pointer>& scripted, bool debug, double frameMs) {
  const glm::ivec2 size = drawers.gl.drawableSize();
  drawers.input.setScreen(size);
  drawers.gl.beginFrame(scripted);
  drawers.world.draw(engine, size);
  if (debug) drawDebugOverlay(engine, drawers.shapes, size);
  drawers.widgets.draw(engine, drawers.input, glm::vec2(size));
  // A centre comes back only when there is a close button to click; adding it lets a scripted
  // click find the button by name.
  if (auto close = drawAds(engine, drawers.input, glm::vec2(size)))
    drawers.widgets.addCentre("AdCloseButton", *close);
  if (debug) drawDebugText(engine, frameMs);
  if (drawers.inspector) drawers.inspector->draw(engine);
  drawers.gl.render();
}

}  // namespace sp::window
