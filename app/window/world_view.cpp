/*
 * Draws the game's world each frame and keeps the run's rendering statistics. After open has built
 * the scene's helpers, draw takes each active object and shows it as its model, else as its
 * colliders, else as a plain box, skipping parts that an ancestor's model already covers. Shapes
 * are cached in drawn_ by address and stamped with frame_; those not stamped in the current frame
 * are dropped before the view is rendered. Effects and the camera follow the objects, and the
 * frame's figures go into tally_, which writeTally saves as JSON.
 */
#include "app/window/world_view.h"

#include <OGRE/Ogre.h>
#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/window/world_effects.h"
#include "app/window/world_models.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/packages/renderer.h"
#include "platform/physics/collider.h"
#include "platform/render/shapes.h"

namespace sp::window {
namespace {

const glm::vec3 kGround{0.42f, 0.55f, 0.32f};
const glm::vec3 kStreet{0.33f, 0.33f, 0.35f};
const glm::vec3 kWater{0.2f, 0.4f, 0.9f};

bool isEnemyTag(const std::string& tag) {
  return tag == "Enemy" || tag == "EnemyCrouch" || tag == "EnemyPosChanger";
}

// The colour of an object: its first material, else one that tells its kind.
glm::vec3 colourOf(const GameObject& object) {
  // The first material counts even when the renderer is disabled, as only its presence is checked.
  if (const auto* renderer = object.getComponent<Renderer>();
      renderer && !renderer->materials.empty())
    return renderer->materials.front().colour;
  const std::string& tag = object.tag();
  if (tag == "Player") return {0.2f, 0.35f, 0.8f};
  if (isEnemyTag(tag)) return {0.75f, 0.2f, 0.2f};
  if (tag == "traffic") return {0.9f, 0.7f, 0.2f};
  if (tag == "Water") return kWater;
  return {0.62f, 0.6f, 0.56f};
}

// A sphere stays round under uneven scale by taking the longest axis: radius 0.5 at scale (2, 1,
// 3) is drawn with radius 1.5.
float largest(const glm::vec3& v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Position and rotation go through toOgre, while scale only loses its sign. The floor of 1e-4
// keeps a flat box from giving the node a zero scale.
void place(Ogre::SceneNode& node, const glm::vec3& position, const glm::quat& rotation,
           const glm::vec3& scale) {
  const glm::vec3 p = render::toOgre(position);
  const glm::quat q = render::toOgre(rotation);
  node.setPosition(p.x, p.y, p.z);
  node.setOrientation(q.w, q.x, q.y, q.z);
  node.setScale(std::max(std::abs(scale.x), 1e-4f), std::max(std::abs(scale.y), 1e-4f),
                std::max(std::abs(scale.z), 1e-4f));
}

// Where the capsule's straight part and its two ends go.
struct CapsulePose {
  // In world units. length covers only the straight part, so the whole capsule measures length
  // plus two radii along axis.
  glm::vec3 centre, axis;
  glm::quat rotation;
  float radius, length;
};

// Height follows the scale along the capsule's axis, radius the larger of the other two. Height 2
// and radius 0.5 along y at scale (1, 2, 1) give radius 0.5 and length 4 - 1 = 3. A capsule no
// taller than its two ends gets length 0 and looks like a sphere.
CapsulePose capsulePose(const GameObject& object, const CapsuleCollider& capsule) {
  const Transform& t = object.transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const int axis = static_cast<int>(capsule.direction) % 3;
  const float along = scale[axis];
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  CapsulePose pose;
  pose.radius = capsule.radius * across;
  pose.length = std::max(0.0f, capsule.height * along - 2 * pose.radius);
  // The unit cylinder stands along y; turn it onto the capsule's axis.
  glm::quat toAxis(1, 0, 0, 0);
  // Turning -90 degrees about z takes +y to +x, and 90 degrees about x takes +y to +z; a capsule
  // along y needs no turn.
  if (axis == 0) toAxis = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1));
  if (axis == 2) toAxis = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  pose.rotation = t.rotation() * toAxis;
  pose.centre = t.transformPoint(capsule.center);
  pose.axis = pose.rotation * glm::vec3(0, 1, 0);
  return pose;
}

}  // namespace

WorldView::WorldView() = default;
// Both were built on the scene of view_, and the models destroy their entities in it, so they must
// go while the view still stands.
WorldView::~WorldView() {
  effects_.reset();
  models_.reset();
}

// The scene is taken from the opened view, so nothing else is built when opening fails. models_
// and effects_ then stay null, and draw checks isOpen before using them.
bool WorldView::open(SDL_Window* window, const render::RenderQuality& quality, std::string& error) {
  if (!view_.open(window, quality, error)) return false;
  models_ = std::make_unique<WorldModels>(view_.scene());
  effects_ = std::make_unique<WorldEffects>(view_.scene());
  setUpGround();
  tally_.shadowTechnique = view_.shadowTechnique();
  // SDL returns null when no video driver is initialised, which must not be assigned to a string.
  if (const char* driver = SDL_GetCurrentVideoDriver()) tally_.videoDriver = driver;
  return true;
}

void WorldView::setUpGround() {
  // The district's ground and its main street, under every mission's start and goal; what the
  // scenes place (the street model, the buildings) stands on them.
  Ogre::SceneManager& scene = view_.scene();
  const auto slab = [&](const glm::vec3& centre, const glm::vec3& size, const glm::vec3& colour) {
    Ogre::Entity* entity = scene.createEntity(render::shapeMesh(render::ShapeMesh::Box));
    entity->setMaterialName(render::colourMaterial(colour));
    entity->setCastShadows(false);
    Ogre::SceneNode* node = scene.getRootSceneNode()->createChildSceneNode();
    node->attachObject(entity);
    place(*node, centre, glm::quat(1, 0, 0, 0), size);
  };
  // The ground's top lies at -0.05 + 0.05 = 0 and the street's at -0.04 + 0.05 = 0.01; that small
  // step keeps the two surfaces from flickering through each other. The ground runs from z -1000
  // to 2400, the street from -150 to 1550. Neither is entered in drawn_, so dropUnseen leaves them
  // alone.
  slab({0, -0.05f, 700}, {2000, 0.1f, 3400}, kGround);
  slab({0, -0.04f, 700}, {14, 0.1f, 1700}, kStreet);
}

// Finds or makes the one shape that belongs to key and stamps it for this frame. Two shapes in a
// frame need two keys, or the second call would take over the first one's entity.
WorldView::Drawn& WorldView::drawn(const void* key, const std::string& mesh,
                                   const std::string& material, bool castsShadows) {
  Drawn& d = drawn_[key];
  d.seen = frame_;
  Ogre::SceneManager& scene = view_.scene();
  // A new mesh needs a new entity, but the node is kept. Clearing the remembered material further
  // down makes the new entity receive its own.
  if (d.entity && d.mesh != mesh) {
    d.node->detachAllObjects();
    scene.destroyEntity(d.entity);
    d.entity = nullptr;
  }
  if (!d.node) d.node = scene.getRootSceneNode()->createChildSceneNode();
  if (!d.entity) {
    d.entity = scene.createEntity(mesh);
    d.node->attachObject(d.entity);
    d.mesh = mesh;
    d.material.clear();
  }
  if (d.material != material) {
    d.entity->setMaterialName(material);
    d.material = material;
  }
  d.entity->setCastShadows(castsShadows);
  d.node->setVisible(true);
  return d;
}

void WorldView::drawColliders(const GameObject& object) {
  using render::ShapeMesh;
  using render::shapeMesh;
  // Water is the exception throughout: its triggers are drawn, it is translucent, and its boxes
  // and spheres cast no shadow.
  const bool water = object.tag() == "Water";
  const std::string material = render::colourMaterial(colourOf(object), water ? 0.6f : 1.0f);
  const Transform& t = object.transform();
  for (const auto& component : object.components()) {
    const auto* collider = dynamic_cast<const Collider*>(component.get());
    if (!collider || !collider->isActiveAndEnabled()) continue;
    if (collider->isTrigger && !water) continue;  // volumes show in the debug overlay
    if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
      Drawn& d = drawn(collider, shapeMesh(ShapeMesh::Box), material, !water);
      // The box mesh is scaled by size and world scale together, axis by axis, and its centre
      // offset passes through the whole transform.
      place(*d.node, t.transformPoint(box->center), t.rotation(), t.lossyScale() * box->size);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
      Drawn& d = drawn(collider, shapeMesh(ShapeMesh::Sphere), material, !water);
      place(*d.node, t.transformPoint(sphere->center), t.rotation(),
            glm::vec3(sphere->radius * largest(t.lossyScale())));
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
      const CapsulePose pose = capsulePose(object, *capsule);
      Drawn& body = drawn(collider, shapeMesh(ShapeMesh::Cylinder), material, true);
      place(*body.node, pose.centre, pose.rotation, {pose.radius, pose.length, pose.radius});
      // The two rounded ends, keyed by the bytes just past the collider's address.
      const auto* ends = reinterpret_cast<const char*>(collider);
      // The body uses the collider's address and the ends the next two, so a capsule owns three
      // separate entries. These addresses lie inside the collider, so no other object shares them,
      // and they serve only as keys.
      for (int side = 0; side < 2; ++side) {
        Drawn& end = drawn(ends + 1 + side, shapeMesh(ShapeMesh::Sphere), material, true);
        // Each ball sits half the straight length from the centre, side 0 against the axis and
        // side 1 along it.
        place(*end.node, pose.centre + pose.axis * (pose.length * (side ? 0.5f : -0.5f)),
              pose.rotation, glm::vec3(pose.radius));
      }
    }
  }
}

bool WorldView::underModel(const GameObject& object) {
  // A model stands for its object and the parts under it (a horse's stand-in boxes, a car's
  // wheels); a descendant with a model of its own (the mounted rider) is drawn as that.
  for (const GameObject* up = object.parent(); up; up = up->parent()) {
    // The search starts at the parent and runs up to the root, so a model several levels up still
    // counts. hasModel may load a model here, before its own object has been drawn.
    const auto* renderer = up->getComponent<Renderer>();
    if (renderer && renderer->isActiveAndEnabled() && models_->hasModel(*renderer)) return true;
  }
  return false;
}

void WorldView::placeCamera(const Engine& engine) {
  // Of several live cameras the last one in the scene draws over the others, as a person sees it.
  const Camera* camera = nullptr;
  // No break, so the last enabled camera in the order found is the one kept.
  for (const Camera* live : engine.findObjectsOfType<Camera>())
    if (live->isActiveAndEnabled()) camera = live;
  if (!camera) {
    // Without a camera the view hangs at height 30 and looks forward and down at 45 degrees, with
    // a field of view of 60.
    view_.setCamera({0, 30, -30}, glm::normalize(glm::vec3(0, -1, 1)), {0, 1, 0}, 60);
    return;
  }
  const Transform& t = camera->transform();
  view_.setCamera(t.position(), t.forward(), t.up(), camera->fieldOfView);
}

// Works from the stamps alone, since the collider or renderer behind a key may be gone. It must
// run after all calls to drawn in a frame, or shapes still wanted would be removed.
void WorldView::dropUnseen() {
  Ogre::SceneManager& scene = view_.scene();
  for (auto it = drawn_.begin(); it != drawn_.end();) {
    Drawn& d = it->second;
    if (d.seen == frame_) {
      ++it;
      continue;
    }
    if (d.entity) scene.destroyEntity(d.entity);
    if (d.node) scene.destroySceneNode(d.node);
    it = drawn_.erase(it);
  }
}

void WorldView::draw(const Engine& engine, glm::ivec2 screen) {
  if (!view_.isOpen()) return;
  // Raised before anything is drawn, because the models and the shapes are stamped with it and
  // compared against it at the end.
  ++frame_;
  models_->beginFrame();
  for (const auto& object : engine.objects()) {
    if (object->destroyed() || !object->activeInHierarchy()) continue;
    const auto* renderer = object->getComponent<Renderer>();
    const bool rendered = renderer && renderer->isActiveAndEnabled();
    // The object's own model is tried before underModel, so a mounted rider with a model is drawn
    // although the horse above it has one too.
    if (rendered && models_->draw(*object, *renderer, frame_)) continue;
    if (underModel(*object)) continue;
    drawColliders(*object);
    // A renderer with neither a model nor a collider would otherwise show nothing. The renderer's
    // address is the key, and the box takes the object's own scale.
    if (rendered && !object->getComponent<Collider>()) {
      Drawn& d = drawn(renderer, render::shapeMesh(render::ShapeMesh::Box),
                       render::colourMaterial(colourOf(*object)), true);
      place(*d.node, object->transform().position(), object->transform().rotation(),
            object->transform().lossyScale());
    }
  }
  // Ending the models' frame first means the effects find only instances drawn in this frame.
  // Rendering comes last, so the effects, the removals and the camera all show in the same frame.
  models_->endFrame(frame_);
  effects_->update(engine, *models_);
  dropUnseen();
  placeCamera(engine);
  view_.draw(screen.x, screen.y, engine.deltaTime());

  // Read after the view has drawn, so the figures belong to this frame. The sums are kept beside
  // the maxima for the means in writeTally.
  const render::FrameStats stats = view_.lastFrame();
  ++tally_.frames;
  tally_.drawCallsMax = std::max(tally_.drawCallsMax, stats.drawCalls);
  tally_.trianglesMax = std::max(tally_.trianglesMax, stats.triangles);
  tally_.drawCallsSum += static_cast<double>(stats.drawCalls);
  tally_.trianglesSum += static_cast<double>(stats.triangles);
  models_->addToTally(tally_);
  effects_->addToTally(tally_);
}

bool WorldView::writeTally(const std::string& file, std::string& error) const {
  // At least 1, so a run without frames writes means of 0 instead of dividing by zero; the
  // "frames" entry still says 0.
  const double frames = static_cast<double>(std::max<std::int64_t>(tally_.frames, 1));
  nlohmann::json j;
  j["frames"] = tally_.frames;
  j["draw_calls"] = {{"max", tally_.drawCallsMax}, {"mean", tally_.drawCallsSum / frames}};
  j["triangles"] = {{"max", tally_.trianglesMax}, {"mean", tally_.trianglesSum / frames}};
  j["models_drawn"] = tally_.modelsDrawnMax;
  j["clips_played"] = tally_.clipsPlayed;
  j["skeletons_animated"] = tally_.skeletonsAnimatedMax;
  j["particle_systems_alive"] = tally_.particleSystemsAliveMax;
  j["effects_started"] = tally_.effectsStarted;
  j["shadow_technique"] = tally_.shadowTechnique;
  j["video_driver"] = tally_.videoDriver;
  std::ofstream out(file);
  if (!out) {
    error = "cannot write " + file;
    return false;
  }
  out << j.dump(2) << "\n";
  return static_cast<bool>(out);
}

}  // namespace sp::window
