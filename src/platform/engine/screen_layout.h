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
  // "bottom-right"; "world" for a widget over its object in the 3D view (a health bar over a
  // head, offset by `position` and sized by `size`); empty for stacked.
  std::string anchor;
  glm::vec2 position{0.0f};  // of the widget's matching corner from the anchor, x right, y down
  glm::vec2 size{0.0f};      // in pixels; 0 takes the widget's natural size
  std::string icon;          // a picture drawn beside a button's label (kIconNames), or none
  std::string label;         // a button's words where no text of its own gives them

  static constexpr const char* kWorldAnchor = "world";
  static constexpr const char* kIconNames[] = {
      "play", "pause", "settings", "home",  "restart", "back", "close", "levels", "coin",
      "next", "rides", "gift",     "video", "check",   "lock", "clock", "target"};

  bool placed() const { return !anchor.empty(); }
  bool inWorld() const { return anchor == kWorldAnchor; }
};

// The anchor's place on the screen as fractions of its width and height; none for an unknown name.
std::optional<glm::vec2> anchorFraction(std::string_view anchor);

}  // namespace sp
