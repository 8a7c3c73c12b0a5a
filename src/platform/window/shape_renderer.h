#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace sp::window {

enum class Shape { Box, Sphere, Cylinder };

// Draws lit unit shapes (a cube of edge 1, a sphere of radius 1, a cylinder of radius 1 and
// height 1 along y, all centred) and coloured lines with OpenGL 3.3. Needs a current context.
class ShapeRenderer {
 public:
  ShapeRenderer();
  ~ShapeRenderer();
  ShapeRenderer(const ShapeRenderer&) = delete;
  ShapeRenderer& operator=(const ShapeRenderer&) = delete;

  // Starts a pass seen through `viewProjection`; the light comes from `towardLight`.
  void begin(const glm::mat4& viewProjection, const glm::vec3& towardLight);
  // rgba colour; an alpha below 1 blends (water, trigger volumes).
  void draw(Shape shape, const glm::mat4& model, const glm::vec4& colour, bool wireframe = false);
  void drawLines(const std::vector<glm::vec3>& pointPairs, const glm::vec4& colour);

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0;
    int vertices = 0;
  };
  Mesh upload(const std::vector<float>& positionsAndNormals);

  unsigned program_ = 0;
  int modelLocation_ = -1, viewProjectionLocation_ = -1, colourLocation_ = -1, lightLocation_ = -1,
      litLocation_ = -1;
  Mesh meshes_[3];
  Mesh lines_;
  glm::mat4 viewProjection_{1.0f};
};

}  // namespace sp::window
