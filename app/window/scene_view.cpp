/*
 * Draws the scene as plain shapes, taken mainly from its colliders. drawScene gets the view from
 * activeCameraView and hands it to the shape renderer's begin before anything is drawn. It then
 * walks the live objects: enabled colliders go to drawCollider, and an object without one but with
 * an enabled renderer becomes a box. The ground, the followers' paths and, in debug mode, the
 * physics rays come after that. The engine is only read.
 */
#include "app/window/scene_view.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/packages/path_follower.h"
#include "platform/packages/renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/window/shape_renderer.h"

namespace sp::window {
namespace {

// Whatever is nearer or farther than this is cut off. Seen from the middle of the 2000 wide
// ground, even its corners, about 1414 away, lie within range.
constexpr float kNear = 0.1f, kFar = 1500.0f;
const glm::vec4 kGround{0.42f, 0.55f, 0.32f, 1.0f};
const glm::vec4 kWater{0.2f, 0.4f, 0.9f, 0.6f};
const glm::vec4 kTrigger{1.0f, 0.85f, 0.1f, 1.0f};
const glm::vec4 kPath{1.0f, 1.0f, 1.0f, 1.0f};

bool isEnemyTag(const std::string& tag) {
  return tag == "Enemy" || tag == "EnemyCrouch" || tag == "EnemyPosChanger";
}

// The colour of an object: its first material, else one that tells its kind.
glm::vec4 colourOf(const GameObject& object) {
  // A material wins over the tag and is drawn with alpha 1, so only water without a material gets
  // the see-through kWater.
  if (const auto* renderer = object.getComponent<Renderer>();
      renderer && !renderer->materials.empty())
    return {renderer->materials.front().colour, 1.0f};
  const std::string& tag = object.tag();
  if (tag == "Player") return {0.2f, 0.35f, 0.8f, 1.0f};
  if (isEnemyTag(tag)) return {0.75f, 0.2f, 0.2f, 1.0f};
  if (tag == "traffic") return {0.9f, 0.7f, 0.2f, 1.0f};
  if (tag == "Water") return kWater;
  return {0.62f, 0.6f, 0.56f, 1.0f};
}

// Keeps a sphere round under uneven scale by taking the greatest size without its sign: (1, -3, 2)
// gives 3.
float largest(const glm::vec3& v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// The factors work from right to left: scale, then turn, then move. Scaling after the turn would
// stretch the shape along the world's axes instead of its own.
glm::mat4 placed(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
         glm::scale(glm::mat4(1.0f), scale);
}

void drawCapsule(ShapeRenderer& shapes, const GameObject& object, const CapsuleCollider& capsule,
                 const glm::vec4& colour, bool wire) {
  const Transform& t = object.transform();
  // Mirrored objects have negative scale, which would give negative lengths below.
  const glm::vec3 scale = glm::abs(t.lossyScale());
  // The direction serves as an index: 0 for x, 1 for y, 2 for z.
  const int axis = static_cast<int>(capsule.direction);
  const float along = scale[axis];
  // The larger of the two scales across the axis: for a capsule along y with scale (2, 1, 3) that
  // is 3.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float radius = capsule.radius * across;
  // The height includes both round ends. Height 2 and radius 0.5 at scale 1 leave a cylinder of
  // length 1 with spheres 0.5 either side of the centre; a capsule no taller than its two radii
  // shrinks to a sphere.
  const float length = std::max(0.0f, capsule.height * along - 2 * radius);
  // The unit cylinder stands along y; turn it onto the capsule's axis.
  glm::quat toAxis(1, 0, 0, 0);
  if (axis == 0) toAxis = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1));
  if (axis == 2) toAxis = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  const glm::quat rotation = t.rotation() * toAxis;
  const glm::vec3 centre = t.transformPoint(capsule.center);
  const glm::vec3 axisWorld = rotation * glm::vec3(0, 1, 0);
  // Scaled by the radius, not the diameter: the unit shapes are taken to have radius 1, and the
  // cylinder length 1 around its middle.
  shapes.draw(Shape::Cylinder, placed(centre, rotation, {radius, length, radius}), colour, wire);
  for (float side : {-0.5f, 0.5f})
    shapes.draw(Shape::Sphere,
                placed(centre + axisWorld * (length * side), rotation, glm::vec3(radius)), colour,
                wire);
}

// Draws the collider; false when it is a trigger volume left for the debug overlay.
void drawCollider(ShapeRenderer& shapes, const GameObject& object, const Collider& collider,
                  bool debug) {
  const bool water = object.tag() == "Water";
  // Water is drawn solid even when it is a trigger; any other trigger appears as wire, and only in
  // debug mode.
  const bool wire = collider.isTrigger && !water;
  if (wire && !debug) return;
  const glm::vec4 colour = wire ? kTrigger : colourOf(object);
  const Transform& t = object.transform();
  // A box takes the object's whole matrix and so follows uneven scale exactly, while spheres and
  // capsules are rebuilt from position, rotation and a radius. A collider of another type draws
  // nothing.
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
    shapes.draw(Shape::Box,
                t.localToWorld() * glm::translate(glm::mat4(1.0f), box->center) *
                    glm::scale(glm::mat4(1.0f), box->size),
                colour, wire);
  else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
    shapes.draw(Shape::Sphere,
                placed(t.transformPoint(sphere->center), t.rotation(),
                       glm::vec3(sphere->radius * largest(t.lossyScale()))),
                colour, wire);
  else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider))
    drawCapsule(shapes, object, *capsule, colour, wire);
}

void drawPaths(const Engine& engine, ShapeRenderer& shapes) {
  // Two entries make one line, so the points A, B, C become A, B, B, C. Paths of different
  // followers are not joined, and one with fewer than two points adds nothing.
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
  // Without a physics system there are no rays to show.
  if (!physics) return;
  for (const DebugLine& line : physics->debugLines())
    shapes.drawLines({line.start, line.end}, {line.colour, 1.0f});
}

}  // namespace

CameraView activeCameraView(const Engine& engine, glm::ivec2 screen) {
  CameraView view;
  // A screen of height 0 would divide by zero, so 16 to 9 is used instead.
  const float aspect =
      screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 16.0f / 9.0f;
  // The view when no camera is live: 30 up and 30 back, looking down at 45 degrees straight at the
  // origin.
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
    // At 0 or 180 degrees the projection breaks down, so the angle is kept well inside that range.
    fov = std::clamp(camera->fieldOfView, 1.0f, 170.0f);
    view.found = true;
  }
  // The scene's frame is left-handed: x right, y up, z ahead.
  view.viewProjection = glm::perspectiveLH_NO(glm::radians(fov), aspect, kNear, kFar) *
                        glm::lookAtLH(eye, eye + forward, up);
  return view;
}

void drawScene(const Engine& engine, ShapeRenderer& shapes, glm::ivec2 screen, bool debug) {
  const CameraView view = activeCameraView(engine, screen);
  shapes.begin(view.viewProjection, glm::normalize(glm::vec3(0.5f, 1.0f, -0.6f)));
  // Stays false when nothing is there to draw, and then the ground is left out. The ground is a
  // slab 0.1 thick centred at -0.05, which puts its top exactly at height 0.
  bool anyShape = false;
  for (const auto& object : engine.objects()) {
    if (object->destroyed() || !object->activeInHierarchy()) continue;
    bool drawn = false;
    for (const auto& component : object->components()) {
      const auto* collider = dynamic_cast<const Collider*>(component.get());
      if (!collider || !collider->isActiveAndEnabled()) continue;
      // Set even for a trigger that drawCollider leaves out, so outside debug mode such an object
      // does not turn into a box instead.
      anyShape = drawn = true;
      drawCollider(shapes, *object, *collider, debug);
    }
    if (drawn) continue;
    if (const auto* renderer = object->getComponent<Renderer>();
        renderer && renderer->isActiveAndEnabled()) {
      shapes.draw(Shape::Box, object->transform().localToWorld(), colourOf(*object));
      anyShape = true;
    }
  }
  // The world's ground: a plane at height 0 under any scene with things in it.
  if (anyShape)
    shapes.draw(Shape::Box, placed({0, -0.05f, 0}, glm::quat(1, 0, 0, 0), {2000, 0.1f, 2000}),
                kGround);
  // Lines do not count as shapes: a scene with nothing but path followers shows its paths without
  // a ground.
  drawPaths(engine, shapes);
  if (debug) drawRays(engine, shapes);
}

}  // namespace sp::window
