#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace sp {
class Engine;
}

namespace sp::window {

class ShapeRenderer;

// What the scene's active camera sees.
struct CameraView {
  glm::mat4 viewProjection{1.0f};
  bool found = false;  // false: no active camera, a view from above the origin
};

CameraView activeCameraView(const Engine& engine, glm::ivec2 screen);

// Draws the scene as lit shapes: every collider and renderer in its material's colour, the ground
// and water as planes, the path lines; `debug` adds trigger volumes and the physics rays.
void drawScene(const Engine& engine, ShapeRenderer& shapes, glm::ivec2 screen, bool debug);

}  // namespace sp::window
