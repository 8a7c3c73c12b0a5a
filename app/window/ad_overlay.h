#pragma once

#include <glm/vec2.hpp>

namespace sp {
class Engine;
}

namespace sp::window {

// Draws the simulated networks' ads as labelled placeholders: banners and the medium rectangle
// in their sizes and places, and a full-screen ad over everything while it shows, with the time
// left until it closes.
void drawAds(Engine& engine, glm::vec2 screen);

}  // namespace sp::window
