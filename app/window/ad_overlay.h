#pragma once

#include <glm/vec2.hpp>

#include <optional>

namespace sp {
class Engine;
}

namespace sp::window {

class WindowInput;

// Draws the simulated networks' ads as labelled placeholders: banners and the medium rectangle
// in their sizes and places, and a full-screen ad over everything while it shows, with the time
// left until it closes and a button that closes it early (skipping a rewarded video).
// Returns the centre of that button while it shows.
std::optional<glm::vec2> drawAds(Engine& engine, WindowInput& input, glm::vec2 screen);

}  // namespace sp::window
