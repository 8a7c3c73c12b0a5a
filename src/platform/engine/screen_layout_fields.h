/*
 * Registers the ScreenLayout members with a widget type's builder, so that types deriving from
 * that struct share one set of fields. The checks passed along answer with an empty string for an
 * accepted value and with the complaint otherwise.
 */
#pragma once

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <string_view>

#include "platform/engine/registration.h"
#include "platform/engine/screen_layout.h"

namespace sp {

// Registers the layout fields of an on-screen widget: "anchor", "position", "size".
template <class T>
void describeLayout(TypeBuilder<T>& t) {
  t.field("anchor", &ScreenLayout::anchor, [](const std::string& anchor) -> std::string {
    if (anchor.empty() || anchor == ScreenLayout::kWorldAnchor || anchorFraction(anchor)) return {};
    return fmt::format(
        "unknown anchor \"{}\" (top-left, top, top-right, left, center, right, bottom-left, "
        "bottom, bottom-right, world)",
        anchor);
  });
  t.field("position", &ScreenLayout::position, [](const glm::vec2& position) -> std::string {
    // Written as what must hold, so a NaN, which fails each comparison, gets the message too;
    // exactly 100000 is refused.
    if (std::abs(position.x) < 1e5f && std::abs(position.y) < 1e5f) return {};
    return "a position is two offsets within 100000 pixels";
  });
  t.field("size", &ScreenLayout::size, [](const glm::vec2& size) -> std::string {
    if (size.x >= 0 && size.y >= 0 && size.x < 1e5f && size.y < 1e5f) return {};
    return "a size is two lengths from 0 to 100000";
  });
  t.field("label", &ScreenLayout::label);
  t.field("icon", &ScreenLayout::icon, [](const std::string& icon) -> std::string {
    if (icon.empty()) return {};
    // string_view makes this compare characters, not pointers. The message below spells the names
    // out, so a name added to kIconNames belongs there too.
    for (std::string_view known : ScreenLayout::kIconNames)
      if (known == icon) return {};
    return fmt::format(
        "unknown icon \"{}\" (play, pause, settings, home, restart, back, close, "
        "levels, coin, next, rides, gift, video, check, lock, clock, target)",
        icon);
  });
}

}  // namespace sp
