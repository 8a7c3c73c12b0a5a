/*
 * Finds the view of the active camera and draws debug shapes over the scene with it.
 * drawDebugOverlay takes the matrix from activeCameraView, hands it to the ShapeRenderer's begin,
 * then draws the trigger colliders, the follower paths and the physics lines in that order. begin
 * has to come first, because the helpers pass only model matrices or world points and never the
 * camera. Nothing is kept between calls: objects, cameras and lines are read from the engine each
 * time.
 */
#include "app/window/scene_view.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/packages/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/window/shape_renderer.h"

namespace sp::window {
namespace {

constexpr float kNear = 0.1f, kFar = 1500.0f;
const glm::vec4 kTrigger{1.0f, 0.85f, 0.1f, 1.0f};
const glm::vec4 kPath{1.0f, 1.0f, 1.0f, 1.0f};

// The biggest absolute axis keeps a sphere round under uneven scale: a scale of (1, -3, 2) gives
// 3, so a radius of 0.5 is drawn as 1.5.
float largest(const glm::vec3& v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

glm::mat4 placed(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
         glm::scale(glm::mat4(1.0f), scale);
}

// A trigger volume as a wireframe (the water's too).
void drawVolume(ShapeRenderer& shapes, const GameObject& object, const Collider& collider) {
  const Transform& t = object.transform();
  // A box takes the object's full matrix, so its centre and size are in local units. The sphere
  // and the capsule are rebuilt from position, rotation and scale instead.
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
    shapes.draw(Shape::Box,
                t.localToWorld() * glm::translate(glm::mat4(1.0f), box->center) *
                    glm::scale(glm::mat4(1.0f), box->size),
                kTrigger, true);
  else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
    shapes.draw(Shape::Sphere,
                placed(t.transformPoint(sphere->center), t.rotation(),
                       glm::vec3(sphere->radius * largest(t.lossyScale()))),
                kTrigger, true);
  else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider))
    shapes.draw(Shape::Box,
                placed(t.transformPoint(capsule->center), t.rotation(),
                       glm::abs(t.lossyScale()) *
                           glm::vec3(capsule->radius * 2, capsule->height, capsule->radius * 2)),
                kTrigger, true);
}

void drawPaths(const Engine& engine, ShapeRenderer& shapes) {
  // Two points make one segment, so inner waypoints are stored twice: A, B, C becomes A, B, B, C.
  // This lets one call draw several paths without joining the end of one to the start of the next.
  std::vector<glm::vec3> pairs;
  for (const PathFollower* follower : engine.findObjectsOfType<PathFollower>()) {
    const std::vector<glm::vec3> points = follower->waypoints();
    for (std::size_t i = 1; i < points.size(); ++i) {
      pairs.push_back(points[i - 1]);
      pairs.push_back(points[i]);
    }
  }
  shapes.drawLines(pairs, kPath);
}

void drawRays(const Engine& engine, ShapeRenderer& shapes) {
  const auto* physics = engine.findSystem<PhysicsWorld>();
  if (!physics) return;
  for (const DebugLine& line : physics->debugLines())
    shapes.drawLines({line.start, line.end}, {line.colour, 1.0f});
}

}  // namespace

CameraView activeCameraView(const Engine& engine, glm::ivec2 screen) {
  CameraView view;
  // A window of zero height would divide by zero, so it gets 16:9 instead.
  const float aspect =
      screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 16.0f / 9.0f;
  // The fallback looks down at 45 degrees, and its line of sight passes through the origin.
  glm::vec3 eye(0, 30, -30), forward = glm::normalize(glm::vec3(0, -1, 1)), up(0, 1, 0);
  float fov = 60;
  // Of several live cameras the last one in the scene draws over the others, as a person sees it.
  const Camera* camera = nullptr;
  for (const Camera* live : engine.findObjectsOfType<Camera>())
    if (live->isActiveAndEnabled()) camera = live;
  if (camera) {
    const Transform& t = camera->transform();
    eye = t.position();
    forward = t.forward();
    up = t.up();
    // The projection divides by the tangent of half this angle, which is zero at 0 degrees and
    // grows without bound towards 180.
    fov = std::clamp(camera->fieldOfView, 1.0f, 170.0f);
    view.found = true;
  }
  // The scene's frame is left-handed: x right, y up, z ahead.
  view.viewProjection = glm::perspectiveLH_NO(glm::radians(fov), aspect, kNear, kFar) *
                        glm::lookAtLH(eye, eye + forward, up);
  return view;
}

void drawDebugOverlay(const Engine& engine, ShapeRenderer& shapes, glm::ivec2 screen) {
  const CameraView view = activeCameraView(engine, screen);
  shapes.begin(view.viewProjection, glm::normalize(glm::vec3(0.5f, 1.0f, -0.6f)));
  for (const auto& object : engine.objects()) {
    if (object->destroyed() || !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      const auto* collider = dynamic_cast<const Collider*>(component.get());
      if (collider && collider->isActiveAndEnabled() && collider->isTrigger)
        drawVolume(shapes, *object, *collider);
    }
  }
  drawPaths(engine, shapes);
  drawRays(engine, shapes);
}

}  // namespace sp::window
