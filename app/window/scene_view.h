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

// The debug overlay over the drawn world: trigger volumes as wireframes, the path lines and the
// physics rays.
void drawDebugOverlay(const Engine& engine, ShapeRenderer& shapes, glm::ivec2 screen);

}  // namespace sp::window
