/*
 * Turns an anchor's name into its point on the screen by an exact, case-sensitive match in a fixed
 * table.
 */
#include "platform/engine/screen_layout.h"

namespace sp {

std::optional<glm::vec2> anchorFraction(std::string_view anchor) {
  struct Named {
    std::string_view name;
    glm::vec2 fraction;
  };
  // y runs downwards, so the bottom row has a y of 1.
  static constexpr Named kAnchors[] = {
      {"top-left", {0, 0}},    {"top", {0.5f, 0}},       {"top-right", {1, 0}},
      {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
      {"bottom-left", {0, 1}}, {"bottom", {0.5f, 1}},    {"bottom-right", {1, 1}}};
  for (const auto& named : kAnchors)
    if (named.name == anchor) return named.fraction;
  return std::nullopt;
}

}  // namespace sp
