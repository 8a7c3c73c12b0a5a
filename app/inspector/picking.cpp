/*
 * Turns a pointer position in pixels into a world ray from the active camera and finds what that
 * ray hits first in the physics world. pickObject() builds on pointerRay() and gives nullptr when
 * there is no ray or no hit.
 */
#include "app/inspector/picking.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

namespace sp::inspector {
namespace {

constexpr float kReach = 1500.0f;

}  // namespace

std::optional<PointerRay> pointerRay(const Engine& engine, glm::vec2 pointer, glm::vec2 screen) {
  if (screen.x <= 0 || screen.y <= 0) return std::nullopt;
  const Camera* camera = nullptr;
  for (const Camera* live : engine.findObjectsOfType<Camera>())
    if (live->isActiveAndEnabled()) camera = live;
  if (!camera) return std::nullopt;
  const Transform& t = camera->transform();
  // Keeps the half angle below 90 degrees, where the tangent has no bound.
  const float fov = std::clamp(camera->fieldOfView, 1.0f, 170.0f);
  const float halfHeight = std::tan(glm::radians(fov) / 2);
  // In a 1600 by 900 view, x 800 gives 0 and x 1600 gives halfHeight times 16/9; y 0, the top
  // edge, gives plus halfHeight.
  const float across = (2 * pointer.x / screen.x - 1) * halfHeight * (screen.x / screen.y);
  const float upward = (1 - 2 * pointer.y / screen.y) * halfHeight;
  // The scene's frame is left-handed: x right, y up, z ahead.
  const glm::vec3 direction = t.forward() + t.right() * across + t.up() * upward;
  return PointerRay{t.position(), glm::normalize(direction)};
}

GameObject* pickObject(Engine& engine, glm::vec2 pointer, glm::vec2 screen) {
  const auto ray = pointerRay(engine, pointer, screen);
  if (!ray) return nullptr;
  const auto hit = engine.system<PhysicsWorld>().raycast(ray->origin, ray->direction, kReach);
  return hit ? hit->object : nullptr;
}

}  // namespace sp::inspector
