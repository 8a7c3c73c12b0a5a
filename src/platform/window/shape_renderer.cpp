/*
 * Builds three unit meshes as flat lists of position and normal floats, uploads them once, and
 * draws them with a shader program that either lights a surface or paints it in one flat colour.
 * The constructor links the program, looks up its uniforms and fills the mesh table that the
 * destructor frees. A pass starts with begin, which binds the program and sets view and light. The
 * draw calls then set just the per-object uniforms, so they rely on that program still being bound
 * and on the same context being current.
 */
#include "platform/window/shape_renderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <string>

#include "platform/engine/log.h"

namespace sp::window {
namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
out vec3 worldNormal;
void main() {
  worldNormal = mat3(model) * normal;
  gl_Position = viewProjection * model * vec4(position, 1.0);
})";

// Light runs from 0.35 for a face turned away to 1.0 for one facing the light; at 60 degrees it is
// 0.35 + 0.65 * 0.5 = 0.675. The normal is normalised here because scale in the model matrix and
// interpolation change its length. towardLight is used as given, so the range holds for a unit
// vector.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
uniform vec4 colour;
uniform vec3 towardLight;
uniform int lit;
out vec4 fragment;
void main() {
  float light = 1.0;
  if (lit != 0) {
    vec3 n = normalize(worldNormal);
    light = 0.35 + 0.65 * max(dot(n, towardLight), 0.0);
  }
  fragment = vec4(colour.rgb * light, colour.a);
})";

// The shader name is returned even when compilation fails; the log line, cut to the buffer's size,
// carries the reason.
unsigned compile(unsigned kind, const char* source) {
  const unsigned shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  int ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    logError("Window: a shader did not compile: {}", log);
  }
  return shader;
}

// Six floats per vertex, position then normal. The stride and offsets in upload depend on this
// order.
void addVertex(std::vector<float>& out, const glm::vec3& p, const glm::vec3& n) {
  out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

// Each face has its own four corners because its normal differs from its neighbours' at the shared
// edges. Six faces of two triangles give 36 vertices.
std::vector<float> cube() {
  std::vector<float> out;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f);
      n[axis] = side;
      glm::vec3 u(0.0f), v(0.0f);
      // The other two axes span the face. For axis 0 and side 1, u is (0, 0.5, 0), v is (0, 0,
      // 0.5) and the centre is (0.5, 0, 0), so the first corner is (0.5, -0.5, -0.5).
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const glm::vec3 c = n * 0.5f;
      const glm::vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
      for (int i : {0, 1, 2, 0, 2, 3}) addVertex(out, corners[i], n);
    }
  return out;
}

// Ring 0 is the pole at y = 1 and the last ring the pole at y = -1. Ring 6 of 12 with segment 5 of
// 20 gives two quarter turns, which is about (0, 0, 1).
glm::vec3 spherePoint(int ring, int segment, int rings, int segments) {
  const float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
  const float phi =
      glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
  return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

std::vector<float> sphere() {
  constexpr int kRings = 12, kSegments = 20;
  std::vector<float> out;
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const glm::vec3 a = spherePoint(r, s, kRings, kSegments);
      const glm::vec3 b = spherePoint(r + 1, s, kRings, kSegments);
      const glm::vec3 c = spherePoint(r + 1, s + 1, kRings, kSegments);
      const glm::vec3 d = spherePoint(r, s + 1, kRings, kSegments);
      // On a sphere of radius 1 around the origin a point is also its own normal. In the first and
      // last ring one triangle of each pair shrinks to nothing at the pole.
      for (const glm::vec3& p : {a, b, c, a, c, d}) addVertex(out, p, p);
    }
  return out;
}

std::vector<float> cylinder() {
  constexpr int kSegments = 20;
  std::vector<float> out;
  for (int s = 0; s < kSegments; ++s) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
    const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / kSegments;
    const glm::vec3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
    const glm::vec3 up(0, 0.5f, 0);
    for (const auto& [p, n] :
         {std::pair{n0 - up, n0}, std::pair{n1 - up, n1}, std::pair{n1 + up, n1},
          std::pair{n0 - up, n0}, std::pair{n1 + up, n1}, std::pair{n0 + up, n0}})
      addVertex(out, p, n);
    // The rim points are added again with a vertical normal, so the edge between side and cap
    // stays sharp.
    for (float side : {-1.0f, 1.0f}) {
      const glm::vec3 centre = up * side, normal(0, side, 0);
      for (const glm::vec3& p : {centre, n0 + centre, n1 + centre}) addVertex(out, p, normal);
    }
  }
  return out;
}

}  // namespace

ShapeRenderer::ShapeRenderer() {
  const unsigned vs = compile(GL_VERTEX_SHADER, kVertexShader);
  const unsigned fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Deleting an attached shader just marks it; it goes away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  modelLocation_ = glGetUniformLocation(program_, "model");
  viewProjectionLocation_ = glGetUniformLocation(program_, "viewProjection");
  colourLocation_ = glGetUniformLocation(program_, "colour");
  lightLocation_ = glGetUniformLocation(program_, "towardLight");
  litLocation_ = glGetUniformLocation(program_, "lit");
  // The value of Shape is the index into meshes_, so a new shape needs a larger array and a place
  // in the destructor's list.
  meshes_[static_cast<int>(Shape::Box)] = upload(cube());
  meshes_[static_cast<int>(Shape::Sphere)] = upload(sphere());
  meshes_[static_cast<int>(Shape::Cylinder)] = upload(cylinder());
  lines_ = upload({});
}

ShapeRenderer::~ShapeRenderer() {
  for (Mesh* mesh : {&meshes_[0], &meshes_[1], &meshes_[2], &lines_}) {
    glDeleteBuffers(1, &mesh->vbo);
    glDeleteVertexArrays(1, &mesh->vao);
  }
  glDeleteProgram(program_);
}

ShapeRenderer::Mesh ShapeRenderer::upload(const std::vector<float>& data) {
  Mesh mesh;
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glBindVertexArray(mesh.vao);
  // The buffer must be bound before the attribute pointers are set, because the vertex array
  // records the buffer bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
               data.empty() ? nullptr : data.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  // OpenGL takes the offset of an attribute in its buffer as a pointer.
  const auto normalOffset = reinterpret_cast<const void*>(3 * sizeof(float));  // NOLINT
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), normalOffset);
  mesh.vertices = static_cast<int>(data.size() / 6);
  return mesh;
}

void ShapeRenderer::begin(const glm::mat4& viewProjection, const glm::vec3& towardLight) {
  viewProjection_ = viewProjection;
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The meshes are not wound consistently: opposite cube faces and the two cylinder caps use the
  // same corner order. Culling would remove some outer faces.
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
  glUniform3fv(lightLocation_, 1, glm::value_ptr(towardLight));
}

void ShapeRenderer::draw(Shape shape, const glm::mat4& model, const glm::vec4& colour,
                         bool wireframe) {
  const Mesh& mesh = meshes_[static_cast<int>(shape)];
  glUniformMatrix4fv(modelLocation_, 1, GL_FALSE, glm::value_ptr(model));
  glUniform4fv(colourLocation_, 1, glm::value_ptr(colour));
  glUniform1i(litLocation_, wireframe ? 0 : 1);
  // A translucent shape is still tested against depth but does not write it, so things drawn later
  // behind it remain visible.
  glDepthMask(colour.w < 1.0f ? GL_FALSE : GL_TRUE);
  if (wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glBindVertexArray(mesh.vao);
  glDrawArrays(GL_TRIANGLES, 0, mesh.vertices);
  // Polygon mode and depth mask are global state; left changed, they would affect whatever is
  // drawn next.
  if (wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDepthMask(GL_TRUE);
}

void ShapeRenderer::drawLines(const std::vector<glm::vec3>& pointPairs, const glm::vec4& colour) {
  if (pointPairs.size() < 2) return;
  std::vector<float> data;
  data.reserve(pointPairs.size() * 6);
  // The lines are unlit, so the normal is a filler that keeps the vertex layout of the meshes.
  for (const glm::vec3& p : pointPairs) addVertex(data, p, {0, 1, 0});
  glBindVertexArray(lines_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, lines_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STREAM_DRAW);
  const glm::mat4 identity(1.0f);
  glUniformMatrix4fv(modelLocation_, 1, GL_FALSE, glm::value_ptr(identity));
  glUniform4fv(colourLocation_, 1, glm::value_ptr(colour));
  glUniform1i(litLocation_, 0);
  // Integer division drops a last point without a partner: five points give 5 / 2 * 2 = 4
  // vertices, two lines.
  glDrawArrays(GL_LINES, 0, static_cast<int>(pointPairs.size() / 2 * 2));
}

}  // namespace sp::window
