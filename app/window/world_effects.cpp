/*
 * Shows passing events and goals of the game as particles, tracers and markers in the Ogre scene.
 * update() runs once per frame: it ages what is already there, then compares guns, mines and
 * horses with what it remembered of them to find new shots, explosions and splashes. Bursts and
 * tracers live on a timer, dust lasts as long as its horse is found, and markers last while
 * goals() asks for them again in each frame. The scene nodes and objects made here are also
 * destroyed here, so the scene manager has to outlive this object.
 */
#include "app/window/world_effects.h"

#include <OGRE/Ogre.h>
#include <fmt/format.h>

#include <algorithm>

#include "app/window/world_models.h"
#include "app/window/world_view.h"
#include "cameras/my_look_at.h"
#include "combat/muzzle_fire.h"
#include "mission/destination_point.h"
#include "mission/game_play_manager.h"
#include "mission/mine_script.h"
#include "platform/engine/engine.h"
#include "platform/packages/horse.h"
#include "platform/packages/shooter_input.h"
#include "platform/physics/collider.h"
#include "platform/render/ogre_view.h"
#include "platform/render/shapes.h"

namespace sp::window {
namespace {

// With frames of 1/60 s a tracer is drawn in five frames.
constexpr float kTracerSeconds = 0.07f;

// Size and distances are in world units, times in seconds. `life` and `speed` are upper limits,
// `emitSeconds` of 0 means emitting until switched off, and `fall` is a downward acceleration, so
// a negative one makes particles rise.
struct BurstLook {
  const char* name;
  glm::vec3 colour;
  float size, rate, emitSeconds, life, speed, spreadDegrees, fall;
};

// Flash, puff, blast, splash, dust.
constexpr BurstLook kLooks[] = {
    {"muzzle_flash", {1.0f, 0.85f, 0.4f}, 0.35f, 300, 0.05f, 0.08f, 1.0f, 40, 0},
    {"impact_puff", {0.75f, 0.72f, 0.65f}, 0.35f, 200, 0.1f, 0.6f, 1.5f, 70, 0},
    {"mine_blast", {1.0f, 0.5f, 0.15f}, 1.4f, 700, 0.3f, 1.3f, 9.0f, 180, 6},
    {"river_splash", {0.8f, 0.9f, 1.0f}, 0.4f, 400, 0.2f, 0.9f, 5.0f, 35, 9.8f},
    {"dust", {0.62f, 0.52f, 0.38f}, 0.45f, 25, 0, 0.9f, 0.8f, 70, -0.3f},
};

// The material is made on first use and shared by all bursts, as Ogre refuses a second resource of
// the same name in a group.
const std::string& particleMaterial() {
  static const std::string name = "Effect/Particle";
  auto& materials = Ogre::MaterialManager::getSingleton();
  if (!materials.resourceExists(name, Ogre::RGN_DEFAULT)) {
    Ogre::MaterialPtr material = materials.create(name, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    // Particles overlap and are see-through; if they wrote depth, near ones would cut holes in
    // those behind.
    pass->setDepthWriteEnabled(false);
    // Colour and fading reach the particles as vertex colours, which the material has to take up.
    pass->setVertexColourTracking(Ogre::TVC_DIFFUSE);
  }
  return name;
}

Ogre::Vector3 ogre(const glm::vec3& v) {
  const glm::vec3 o = render::toOgre(v);
  return {o.x, o.y, o.z};
}

}  // namespace

WorldEffects::WorldEffects(Ogre::SceneManager& scene) : scene_(scene) {}

// Objects are destroyed before the nodes they hang on. Bursts, tracers, dust and markers are kept
// in separate containers, so all four are walked.
WorldEffects::~WorldEffects() {
  const auto drop = [&](Ogre::MovableObject* object, Ogre::SceneNode* node) {
    if (object) scene_.destroyMovableObject(object);
    if (node) scene_.destroySceneNode(node);
  };
  for (auto& b : bursts_) drop(b.system, b.node);
  for (auto& t : tracers_) drop(t.entity, t.node);
  for (auto& [key, d] : dust_) drop(d.system, d.node);
  for (auto& [key, m] : markers_) drop(m.entity, m.node);
}

// Builds a particle system on its own node and hands it back without storing it: burst() puts it
// on the timed list, while dust is kept per horse. The time to live is emission plus the longest
// particle life, 0.05 + 0.08 = 0.13 s for a flash, so the last particles are gone before the
// system is removed.
WorldEffects::Burst WorldEffects::makeBurst(Kind kind, const glm::vec3& at,
                                            const glm::vec3& direction) {
  // The kind is the index into the table, so the rows must stay in the order of the enum.
  const BurstLook& look = kLooks[static_cast<int>(kind)];
  Ogre::ParticleSystem* system =
      scene_.createParticleSystem(fmt::format("Effect/{}", ++names_), 400);
  system->setMaterialName(particleMaterial());
  system->setDefaultDimensions(look.size, look.size);
  system->setCastShadows(false);
  Ogre::ParticleEmitter* emitter = system->addEmitter("Point");
  emitter->setEmissionRate(look.rate);
  // Particles live between 60% and 100% of `life`, so a burst thins out instead of vanishing at
  // once.
  emitter->setTimeToLive(look.life * 0.6f, look.life);
  emitter->setParticleVelocity(look.speed * 0.5f, look.speed);
  emitter->setAngle(Ogre::Degree(look.spreadDegrees));
  emitter->setDirection(ogre(direction).normalisedCopy());
  const float alpha = kind == Kind::Dust ? 0.5f : 0.9f;
  emitter->setColour(Ogre::ColourValue(look.colour.x, look.colour.y, look.colour.z, alpha));
  if (look.emitSeconds > 0) emitter->setDuration(look.emitSeconds);
  Ogre::ParticleAffector* fader = system->addAffector("ColourFader");
  // The change is per second: a blast loses 0.9 / 1.3, about 0.69, and a particle that lives the
  // full time reaches zero just as it dies.
  fader->setParameter("alpha", fmt::format("{}", -alpha / look.life));
  if (look.fall != 0) {
    Ogre::ParticleAffector* gravity = system->addAffector("LinearForce");
    // The sign turns a fall into a downward force; dust with -0.3 gets +0.3 and drifts up.
    gravity->setParameter("force_vector", fmt::format("0 {} 0", -look.fall));
  }
  Ogre::SceneNode* node = scene_.getRootSceneNode()->createChildSceneNode(ogre(at));
  node->attachObject(system);
  ++started_[look.name];
  return {system, node, look.emitSeconds + look.life};
}

void WorldEffects::burst(Kind kind, const glm::vec3& at, const glm::vec3& direction) {
  bursts_.push_back(makeBurst(kind, at, direction));
}

void WorldEffects::tracer(const glm::vec3& from, const glm::vec3& to) {
  const float length = glm::length(to - from);
  // A direction cannot be taken from a line of no length.
  if (length < 0.01f) return;
  Ogre::Entity* entity = scene_.createEntity(render::shapeMesh(render::ShapeMesh::Box));
  entity->setMaterialName(render::colourMaterial({1.0f, 0.9f, 0.5f}, 1.0f, true));
  entity->setCastShadows(false);
  // The box is stretched along its z axis to the full length, so it sits at the midpoint and is
  // turned to face the end point.
  Ogre::SceneNode* node = scene_.getRootSceneNode()->createChildSceneNode(ogre((from + to) * 0.5f));
  node->attachObject(entity);
  node->setScale(0.04f, 0.04f, length);
  node->setDirection(ogre(to - from).normalisedCopy(), Ogre::Node::TS_WORLD, Ogre::Vector3::UNIT_Z);
  tracers_.push_back({entity, node, kTracerSeconds});
  ++started_["tracer"];
}

void WorldEffects::shots(const Engine& engine) {
  // A shot is a shot count that grew: flash at the gun, a tracer to where it struck or as far as
  // the gun reaches, a puff where it struck.
  const auto fired = [&](const void* gun, int count) {
    // A gun seen for the first time just has its count stored, so shots fired before then are not
    // shown. Several shots within one frame give one flash.
    auto [it, fresh] = shotCounts_.try_emplace(gun, count);
    if (fresh || it->second == count) return false;
    it->second = count;
    return true;
  };
  // From `aim` along its forward direction, the flash `muzzle` metres out.
  const auto shot = [&](const GameObject& aim, float range, const std::optional<glm::vec3>& hit,
                        float muzzle) {
    // The line starts at the aim object, but flash and tracer start `muzzle` metres ahead of it.
    // The 0.1 m allowance keeps a hit right at full range from being lost to rounding.
    const glm::vec3 origin = aim.transform().position();
    const glm::vec3 direction = aim.transform().forward();
    const glm::vec3 end =
        hit && glm::length(*hit - origin) <= range + 0.1f ? *hit : origin + direction * range;
    burst(Kind::Flash, origin + direction * muzzle, direction);
    tracer(origin + direction * muzzle, end);
    if (hit) burst(Kind::Puff, *hit, -direction);
  };
  // A gun without a separate aim object shoots from its own transform.
  for (const ShooterInput* gun : engine.findObjectsOfType<ShooterInput>())
    if (fired(gun, gun->shotsFired()))
      shot(gun->aim ? *gun->aim.get() : gun->gameObject(), gun->range, gun->lastHitPoint(), 0.6f);
  // Without a camera nothing is drawn, yet the count has been taken, so the shot does not turn up
  // later.
  for (const MuzzleFire* gun : engine.findObjectsOfType<MuzzleFire>())
    if (fired(gun, gun->shotsFired()))
      if (const GameObject* aim = gun->fpsCam.get())
        shot(*aim, gun->weaponRange, gun->lastHitPoint(), 0.5f);
}

void WorldEffects::blasts(const Engine& engine) {
  for (const MineScript* mine : engine.findObjectsOfType<MineScript>(true)) {
    const GameObject* blast = mine->explotion.get();
    const bool shown = blast && blast->activeInHierarchy();
    // A new entry starts as false, so an explosion already showing at first sight bursts once.
    // Hiding it makes the mine ready to burst again.
    bool& was = blastShown_[mine];
    if (shown && !was) burst(Kind::Blast, blast->transform().position());
    was = shown;
  }
}

// Finds the water boxes once per call, then checks each horse against them. Entering water gives
// one splash; galloping on dry ground keeps a dust trail going.
void WorldEffects::splashesAndDust(const Engine& engine, WorldModels& models) {
  std::vector<const BoxCollider*> water;
  for (const BoxCollider* box : engine.findObjectsOfType<BoxCollider>())
    if (box->isActiveAndEnabled() && box->gameObject().tag() == "Water") water.push_back(box);
  const auto inside = [&](const glm::vec3& p) {
    for (const BoxCollider* box : water) {
      const Transform& t = box->transform();
      // Undoing the box's rotation lets a turned box be tested along its own axes. Scale goes into
      // the half size instead, and the absolute value covers mirrored boxes.
      const glm::vec3 local = glm::inverse(t.rotation()) * (p - t.transformPoint(box->center));
      const glm::vec3 half = glm::abs(t.lossyScale() * box->size) * 0.5f;
      if (glm::all(glm::lessThanEqual(glm::abs(local), half))) return true;
    }
    return false;
  };
  std::unordered_map<const void*, Burst> keptDust;
  for (const Horse* horse : engine.findObjectsOfType<Horse>()) {
    const glm::vec3 at = horse->transform().position();
    bool& wet = inWater_[horse];
    // Tested half a metre above the horse's position, so water that barely reaches it does not
    // count. A horse first seen in water splashes straight away.
    const bool now = inside(at + glm::vec3(0, 0.5f, 0));
    if (now && !wet) burst(Kind::Splash, at + glm::vec3(0, 0.3f, 0));
    wet = now;
    const auto clip = models.clipOf(horse->gameObject());
    // A horse's dust runs for as long as it gallops.
    const bool galloping = !now && clip && *clip == "Gallop";
    auto found = dust_.find(horse);
    if (galloping && found == dust_.end())
      found = dust_
                  .emplace(horse, makeBurst(Kind::Dust, at,
                                            -horse->transform().forward() + glm::vec3(0, 0.5f, 0)))
                  .first;
    // No trail is made before the first gallop, so a horse that has not galloped costs nothing
    // here.
    if (found == dust_.end()) continue;
    found->second.node->setPosition(ogre(at - horse->transform().forward() * 1.2f));
    // When the gallop ends just the emitter stops: the system stays, so dust in the air fades out
    // naturally and the next gallop reuses it.
    found->second.system->getEmitter(0)->setEnabled(galloping);
    // Moving the entry over leaves in dust_ the trails of horses that were not found this time,
    // and the loop below destroys those.
    keptDust.emplace(found->first, found->second);
    dust_.erase(found);
  }
  for (auto& [key, d] : dust_) {
    scene_.destroyParticleSystem(d.system);
    scene_.destroySceneNode(d.node);
  }
  dust_ = std::move(keptDust);
}

// Returns the marker for this key, making it on first use. Mesh and material count only then; a
// later call with others leaves the look as it was. Position and scale are up to the caller.
WorldEffects::Marker& WorldEffects::marker(const void* key, const std::string& mesh,
                                           const std::string& material) {
  Marker& m = markers_[key];
  if (!m.entity) {
    m.entity = scene_.createEntity(mesh);
    if (!material.empty()) m.entity->setMaterialName(material);  // else the model's own
    m.entity->setCastShadows(false);
    m.node = scene_.getRootSceneNode()->createChildSceneNode();
    m.node->attachObject(m.entity);
  }
  // This stamp keeps the marker alive: update() removes those not asked for in the current frame.
  m.seen = frame_;
  return m;
}

// Marks active destinations first, then the direction arrows, so destinations are shown even when
// there is no manager or player. If a model file gives no mesh, a plain shape takes its place.
void WorldEffects::goals(const Engine& engine, WorldModels& models) {
  const std::string modelsDir = (engine.assetsDir() / "models").string();
  // The active destination: a column of light seen from across the district.
  const auto beacon = models.meshOf(modelsDir + "/beacon.glb");
  for (const DestinationPoint* goal : engine.findObjectsOfType<DestinationPoint>()) {
    if (!goal->isActiveAndEnabled()) continue;
    const glm::vec3 foot = goal->transform().position();
    if (beacon) {
      Marker& m = marker(goal, *beacon, "");
      m.node->setPosition(ogre(foot));
      continue;
    }
    Marker& m = marker(goal, render::shapeMesh(render::ShapeMesh::Cylinder),
                       render::colourMaterial({1.0f, 0.85f, 0.2f}, 0.45f, true));
    // The cylinder is centred on its node, so raising it by half of its 60 m puts its base on the
    // ground.
    m.node->setPosition(ogre(foot + glm::vec3(0, 30, 0)));
    m.node->setScale(1.5f, 60, 1.5f);
  }
  const auto* manager = engine.findObjectOfType<GamePlayManager>();
  const GameObject* player = manager ? manager->player.get() : nullptr;
  if (!manager || !player) return;
  // Each direction arrow hovers over the player, pointing the way its look-at has it: toward
  // its target.
  const auto arrowMesh = models.meshOf(modelsDir + "/arrow.glb");
  const glm::vec3 from = player->transform().position();
  int shown = 0;
  for (const auto& handle : manager->arrows) {
    const GameObject* arrow = handle.get();
    if (!arrow || !arrow->activeInHierarchy()) continue;
    const auto* look = arrow->getComponent<MyLookAt>();
    const GameObject* target = look ? look->target.get() : nullptr;
    if (!target) continue;
    glm::vec3 way = target->transform().position() - from;
    // Flattened so the arrow stays level. Closer than half a metre there is no steady direction,
    // and a zero one could not be normalised.
    way.y = 0;
    if (glm::length(way) < 0.5f) continue;
    way = glm::normalize(way);
    Marker& m = arrowMesh ? marker(arrow, *arrowMesh, "")
                          : marker(arrow, render::shapeMesh(render::ShapeMesh::Box),
                                   render::colourMaterial({0.1f, 0.9f, 0.3f}, 1.0f, true));
    // Arrows stack upward in the order they are shown: the first at 3.4 m above the player, the
    // second at 4.0 m. Skipped ones leave no gap.
    m.node->setPosition(ogre(from + glm::vec3(0, 3.4f + 0.6f * static_cast<float>(shown++), 0)));
    m.node->setDirection(ogre(way), Ogre::Node::TS_WORLD, Ogre::Vector3::UNIT_Z);
    if (!arrowMesh) m.node->setScale(0.25f, 0.25f, 1.6f);
    // What an arrow points at stands out, with a marker above it (the chase target).
    if (target->getComponent<DestinationPoint>()) continue;
    models.highlight(*target, true);
    // Keyed by the target while the arrow uses its own key, so both can exist; two arrows at the
    // same target share one sphere.
    Marker& above = marker(target, render::shapeMesh(render::ShapeMesh::Sphere),
                           render::colourMaterial({1.0f, 0.2f, 0.1f}, 1.0f, true));
    above.node->setPosition(ogre(target->transform().position() + glm::vec3(0, 4, 0)));
    above.node->setScale(0.5f, 0.5f, 0.5f);
  }
}

// Takes the time off bursts and tracers and destroys those that have run out. Dust and markers are
// not timed and are handled elsewhere.
void WorldEffects::age(float seconds) {
  const auto expire = [&](auto& list) {
    for (auto it = list.begin(); it != list.end();) {
      it->left -= seconds;
      if (it->left > 0) {
        ++it;
        continue;
      }
      // The object is detached before either is destroyed. The two lists hold different Ogre
      // types, so the matching destroy call is picked at compile time.
      if (it->node) it->node->detachAllObjects();
      if constexpr (std::is_same_v<std::decay_t<decltype(*it)>, Burst>)
        scene_.destroyParticleSystem(it->system);
      else
        scene_.destroyEntity(it->entity);
      scene_.destroySceneNode(it->node);
      it = list.erase(it);
    }
  };
  expire(bursts_);
  expire(tracers_);
}

void WorldEffects::update(const Engine& engine, WorldModels& models) {
  // Advanced before goals() runs, so that a stamp equal to it means "wanted in this frame".
  ++frame_;
  // Ageing comes before new effects are made, so a fresh one is drawn with its full time left,
  // even after a long frame.
  age(engine.deltaTime());
  shots(engine);
  blasts(engine);
  splashesAndDust(engine, models);
  goals(engine, models);
  for (auto it = markers_.begin(); it != markers_.end();) {
    if (it->second.seen == frame_) {
      ++it;
      continue;
    }
    scene_.destroyEntity(it->second.entity);
    scene_.destroySceneNode(it->second.node);
    it = markers_.erase(it);
  }
  // Counted after expiry and creation. Dust systems count even while their emitters are off.
  aliveNow_ = bursts_.size() + dust_.size();
}

void WorldEffects::addToTally(RenderTally& tally) const {
  // The peak is kept across calls, while the start counts are running totals and so are assigned,
  // not added; calling this twice does not double them.
  tally.particleSystemsAliveMax = std::max(tally.particleSystemsAliveMax, aliveNow_);
  for (const auto& [name, count] : started_) tally.effectsStarted[name] = count;
}

}  // namespace sp::window
