#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace sp {
class Engine;
class GameObject;
}  // namespace sp

namespace sp::inspector {

struct PointerRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// The ray from the scene's active camera (the last live one, which a person sees) through the
// pointer at `pointer` pixels (x right, y down) of a view `screen` pixels wide and high. Empty
// without a live camera or with an empty view.
std::optional<PointerRay> pointerRay(const Engine& engine, glm::vec2 pointer, glm::vec2 screen);

// The object whose solid collider the pointer's ray meets first, by the physics world's ray
// test; whatever draws the scene, what is picked is what the physics sees. nullptr for none.
GameObject* pickObject(Engine& engine, glm::vec2 pointer, glm::vec2 screen);

}  // namespace sp::inspector
