#pragma once

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace sp {

// Where a window draws a widget, on a 1280 by 720 screen that it scales to its own size. A widget
// without an anchor is stacked with the others of its canvas.
struct ScreenLayout {
  // "top-left", "top", "top-right", "left", "center", "right", "bottom-left", "bottom",
  // "bottom-right", or empty for stacked.
  std::string anchor;
  glm::vec2 position{0.0f};  // of the widget's matching corner from the anchor, x right, y down
  glm::vec2 size{0.0f};      // in pixels; 0 takes the widget's natural size

  bool placed() const { return !anchor.empty(); }
};

// The anchor's place on the screen as fractions of its width and height; none for an unknown name.
std::optional<glm::vec2> anchorFraction(std::string_view anchor);

}  // namespace sp
