/*
 * Draws small icons out of ImGui lines, arcs, rectangles and triangles, picked by name. Shapes are
 * given in a unit square with y pointing down, and the helper at turns those fractions into
 * pixels, while radii and line widths are multiplied by the size directly. Later shapes cover
 * earlier ones, so the order of the calls within an icon matters.
 */
#include "app/window/widget_icons.h"

#include <cmath>

namespace sp::window {
namespace {

// With an origin of (100, 50) and a size of 20, the fraction (0.5, 0.25) lands on (110, 55).
ImVec2 at(ImVec2 origin, float size, float x, float y) {
  return {origin.x + x * size, origin.y + y * size};
}

void lock(ImDrawList* d, ImVec2 o, float s, ImU32 c) {
  // With y pointing down, the angles from pi to two pi run over the top, which gives the upper
  // half of a circle. PathStroke then draws the collected points and empties the path for the next
  // shape.
  d->PathArcTo(at(o, s, 0.5f, 0.42f), 0.22f * s, 3.14159f, 2 * 3.14159f, 12);
  d->PathStroke(c, 0, 0.09f * s);
  d->AddLine(at(o, s, 0.28f, 0.42f), at(o, s, 0.28f, 0.5f), c, 0.09f * s);
  d->AddLine(at(o, s, 0.72f, 0.42f), at(o, s, 0.72f, 0.5f), c, 0.09f * s);
  d->AddRectFilled(at(o, s, 0.18f, 0.48f), at(o, s, 0.82f, 0.92f), c, 0.06f * s);
}

void gear(ImDrawList* d, ImVec2 o, float s, ImU32 c) {
  const ImVec2 centre = at(o, s, 0.5f, 0.5f);
  // Eight spokes, 45 degrees apart, start at the centre; the disc drawn next hides their inner
  // ends and leaves the tips as teeth.
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 3.14159f / 4;
    d->AddLine(centre, {centre.x + std::cos(a) * 0.42f * s, centre.y + std::sin(a) * 0.42f * s}, c,
               0.16f * s);
  }
  d->AddCircleFilled(centre, 0.3f * s, c, 16);
  // The hub has a fixed dark colour, so it does not follow the colour passed in.
  d->AddCircleFilled(centre, 0.12f * s, IM_COL32(40, 50, 70, 255), 12);
}

}  // namespace

void drawIcon(ImDrawList* d, std::string_view name, ImVec2 o, float s, ImU32 c) {
  const float w = 0.1f * s;
  if (name == "play" || name == "next") {
    d->AddTriangleFilled(at(o, s, 0.25f, 0.15f), at(o, s, 0.85f, 0.5f), at(o, s, 0.25f, 0.85f), c);
    // The bar starts at 0.82, just before the triangle's tip at 0.85, so the two touch.
    if (name == "next") d->AddRectFilled(at(o, s, 0.82f, 0.15f), at(o, s, 0.95f, 0.85f), c);
  } else if (name == "pause") {
    d->AddRectFilled(at(o, s, 0.2f, 0.15f), at(o, s, 0.42f, 0.85f), c);
    d->AddRectFilled(at(o, s, 0.58f, 0.15f), at(o, s, 0.8f, 0.85f), c);
  } else if (name == "settings") {
    gear(d, o, s, c);
  } else if (name == "home") {
    d->AddTriangleFilled(at(o, s, 0.5f, 0.1f), at(o, s, 0.92f, 0.5f), at(o, s, 0.08f, 0.5f), c);
    // The walls begin at 0.48, slightly above the roof's lower edge at 0.5, so no seam shows
    // between them.
    d->AddRectFilled(at(o, s, 0.22f, 0.48f), at(o, s, 0.78f, 0.9f), c);
  } else if (name == "restart") {
    // The arc runs from 0.6 to 5.6 radians and leaves a gap on the right; the arrowhead sits at
    // the gap's upper end.
    d->PathArcTo(at(o, s, 0.5f, 0.5f), 0.33f * s, 0.6f, 5.6f, 20);
    d->PathStroke(c, 0, w * 1.2f);
    d->AddTriangleFilled(at(o, s, 0.62f, 0.12f), at(o, s, 0.95f, 0.32f), at(o, s, 0.62f, 0.48f), c);
  } else if (name == "back") {
    d->AddTriangleFilled(at(o, s, 0.75f, 0.15f), at(o, s, 0.15f, 0.5f), at(o, s, 0.75f, 0.85f), c);
  } else if (name == "close") {
    d->AddLine(at(o, s, 0.2f, 0.2f), at(o, s, 0.8f, 0.8f), c, w * 1.6f);
    d->AddLine(at(o, s, 0.8f, 0.2f), at(o, s, 0.2f, 0.8f), c, w * 1.6f);
  } else if (name == "levels") {
    for (float y : {0.15f, 0.55f})
      for (float x : {0.15f, 0.55f})
        d->AddRectFilled(at(o, s, x, y), at(o, s, x + 0.3f, y + 0.3f), c);
  } else if (name == "coin") {
    // The coin uses its own two golds and ignores the colour passed in.
    d->AddCircleFilled(at(o, s, 0.5f, 0.5f), 0.42f * s, IM_COL32(240, 196, 50, 255), 20);
    d->AddCircle(at(o, s, 0.5f, 0.5f), 0.28f * s, IM_COL32(190, 140, 20, 255), 20, w);
  } else if (name == "rides") {
    d->AddRectFilled(at(o, s, 0.15f, 0.35f), at(o, s, 0.8f, 0.6f), c, 0.1f * s);
    d->AddRectFilled(at(o, s, 0.7f, 0.15f), at(o, s, 0.92f, 0.42f), c, 0.05f * s);
    for (float x : {0.2f, 0.35f, 0.6f, 0.75f})
      d->AddLine(at(o, s, x, 0.6f), at(o, s, x, 0.9f), c, w);
  } else if (name == "gift") {
    d->AddRectFilled(at(o, s, 0.12f, 0.4f), at(o, s, 0.88f, 0.9f), c, 0.04f * s);
    d->AddRectFilled(at(o, s, 0.05f, 0.28f), at(o, s, 0.95f, 0.42f), c);
    d->AddLine(at(o, s, 0.5f, 0.28f), at(o, s, 0.5f, 0.9f), IM_COL32(200, 40, 40, 255), w * 1.4f);
  } else if (name == "video") {
    d->AddRectFilled(at(o, s, 0.08f, 0.25f), at(o, s, 0.65f, 0.75f), c, 0.06f * s);
    d->AddTriangleFilled(at(o, s, 0.65f, 0.5f), at(o, s, 0.95f, 0.25f), at(o, s, 0.95f, 0.75f), c);
  } else if (name == "check") {
    d->AddLine(at(o, s, 0.15f, 0.5f), at(o, s, 0.4f, 0.78f), c, w * 1.6f);
    d->AddLine(at(o, s, 0.4f, 0.78f), at(o, s, 0.88f, 0.2f), c, w * 1.6f);
  } else if (name == "lock") {
    lock(d, o, s, c);
  } else if (name == "clock") {
    d->AddCircle(at(o, s, 0.5f, 0.5f), 0.4f * s, c, 20, w);
    d->AddLine(at(o, s, 0.5f, 0.5f), at(o, s, 0.5f, 0.22f), c, w);
    d->AddLine(at(o, s, 0.5f, 0.5f), at(o, s, 0.7f, 0.6f), c, w);
  } else if (name == "target") {
    d->AddCircle(at(o, s, 0.5f, 0.5f), 0.4f * s, c, 20, w);
    d->AddCircle(at(o, s, 0.5f, 0.5f), 0.2f * s, c, 16, w);
    d->AddLine(at(o, s, 0.5f, 0.02f), at(o, s, 0.5f, 0.98f), c, w * 0.6f);
    d->AddLine(at(o, s, 0.02f, 0.5f), at(o, s, 0.98f, 0.5f), c, w * 0.6f);
  }
}

}  // namespace sp::window
