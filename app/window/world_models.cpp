/*
 * Draws game objects as imported models in the OGRE scene. The caller runs beginFrame, then draw
 * for each object, then endFrame with the same frame number, which removes the instances draw did
 * not stamp with it. In draw the renderer's model resolves to a path, the path to a model cached
 * for the run, and the object to an instance holding its entity and node. Position changes give a
 * smoothed speed, speed and the Animator's state pick a clip, and parts then follow the object's
 * descendants. The scene is borrowed and must outlive this object, whose destructor destroys its
 * entities there.
 */
#include "app/window/world_models.h"

#include <OGRE/Ogre.h>

#include <algorithm>
#include <cmath>

#include "app/window/world_view.h"
#include "platform/engine/animator.h"
#include "platform/engine/asset_paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/packages/renderer.h"
#include "platform/render/ogre_view.h"
#include "platform/render/shapes.h"

namespace sp::window {
namespace {

// "models/soldier_standing.glb" -> "soldier_standing".
std::string modelName(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

// Walks depth first, a child before its own children, and emplace keeps the entry already there.
// When names repeat, the first object met in that order wins. The root itself is not entered.
void collect(const GameObject& object, std::map<std::string, const GameObject*>& byName) {
  for (const GameObject* child : object.children()) {
    byName.emplace(child->name(), child);
    collect(*child, byName);
  }
}

// The descendant at a path of names ("LightBar/RedLightOuter"), or nullptr.
const GameObject* descendant(const GameObject& root, const std::string& path) {
  // For "LightBar/RedLightOuter" the first pass cuts at 8 and moves start to 9; the second ends at
  // 22, the path's size, so start becomes 23 and the loop stops. A name with no match sets `at` to
  // null and ends the walk early. Among siblings of one name the last wins, as the inner loop does
  // not break.
  const GameObject* at = &root;
  std::size_t start = 0;
  while (at && start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    const GameObject* next = nullptr;
    for (const GameObject* child : at->children())
      if (child->name() == name) next = child;
    at = next;
    start = end + 1;
  }
  return at;
}

// The local pose of `object` relative to the model's root object.
void poseUnder(const GameObject& root, const GameObject& object, glm::vec3& position,
               glm::quat& rotation) {
  // Undoing the root's rotation makes the result independent of where the root stands and faces.
  // With the root at (10, 0, 0) turned 90 degrees about y, an object at (12, 0, 0) comes out at
  // (0, 0, 2). Scale is not divided out, so the offset stays in world units.
  const glm::quat rootRotation = root.transform().rotation();
  rotation = glm::inverse(rootRotation) * object.transform().rotation();
  position =
      glm::inverse(rootRotation) * (object.transform().position() - root.transform().position());
}

}  // namespace

WorldModels::WorldModels(Ogre::SceneManager& scene) : scene_(scene) {}

WorldModels::~WorldModels() {
  for (auto& [object, instance] : instances_) destroy(instance);
}

// Returns a pointer into the map's own node, which stays valid while other models are added. An
// empty path, which pathOf gives for a model it refuses, yields null without a cache entry.
const render::ImportedModel* WorldModels::load(const std::string& path) {
  if (path.empty()) return nullptr;
  auto found = loaded_.find(path);
  if (found == loaded_.end()) {
    std::string error;
    std::optional<render::ImportedModel> model;
    // A model not made yet is no fault of the window's (saddle-patrol check names it): the
    // object's colliders stand in for it. A broken one is.
    if (!std::filesystem::exists(path))
      logInfo("Window: no model file {} yet; its objects are drawn as their colliders", path);
    else if (model = render::importModel(path, "Model/" + path, error); !model)
      logError("Window: the model {} cannot be drawn: {}", path, error);
    // Failures are stored too, as an empty optional, so the messages above appear once per path
    // and a file that turns up later in the run is not picked up.
    found = loaded_.emplace(path, std::move(model)).first;
  }
  return found->second ? &*found->second : nullptr;
}

// The model's real path inside the assets folder, found once per model (draws ask every
// frame); empty when it leads out of the folder. A file not made yet keeps its plain path, which
// load() tells as missing.
const std::string& WorldModels::pathOf(const Renderer& renderer) {
  // The entry starts as an empty string and stays so if neither branch below fills it. Later calls
  // return it at once, so the error is logged only on the first ask.
  auto [found, fresh] = paths_.try_emplace(renderer.model);
  if (!fresh) return found->second;
  const auto& assets = renderer.engine().assetsDir();
  std::string error;
  const auto plain = assets / renderer.model;
  std::error_code ec;
  // exists() follows links, so a link to a missing target looks absent to it. The is_symlink test
  // sends such a link to the error branch instead of treating it as a file not made yet.
  if (auto real = resolveAssetPath(assets, renderer.model, renderer.model, error))
    found->second = real->string();
  else if (!std::filesystem::exists(plain, ec) && !std::filesystem::is_symlink(plain, ec))
    found->second = plain.string();
  else
    logError("Window: model {}", error);
  return found->second;
}

bool WorldModels::hasModel(const Renderer& renderer) {
  return !renderer.model.empty() && load(pathOf(renderer)) != nullptr;
}

std::optional<std::string> WorldModels::meshOf(const std::string& path) {
  if (const render::ImportedModel* model = load(path)) return model->mesh;
  return std::nullopt;
}

// Only the per-frame counts start over; clipFrames_ keeps adding up over the whole run.
void WorldModels::beginFrame() {
  drawnNow_.clear();
  skeletonsNow_ = 0;
}

// Both false returns come before an instance is touched, so an object that falls back to its
// colliders gets no entry here.
bool WorldModels::draw(const GameObject& object, const Renderer& renderer, std::int64_t frame) {
  if (renderer.model.empty()) return false;
  const std::string& path = pathOf(renderer);
  const render::ImportedModel* model = load(path);
  if (!model) return false;
  Instance& instance = instances_[&object];
  // A different renderer or path means the entity, clip tables and parts no longer fit. destroy
  // nulls the entity, which makes the next test build it afresh in the same slot.
  if (instance.entity && (instance.renderer != &renderer || instance.path != path))
    destroy(instance);
  if (!instance.entity) {
    instance.renderer = &renderer;
    instance.path = path;
    create(instance, object, *model);
  }
  instance.seen = frame;
  const Transform& t = object.transform();
  const glm::vec3 p = render::toOgre(t.position());
  // The model's turn is multiplied on the right, so it applies about the model's own y axis before
  // the object's rotation.
  const glm::quat q = render::toOgre(
      t.rotation() * glm::angleAxis(glm::radians(renderer.modelTurn), glm::vec3(0, 1, 0)));
  // Mirrored scales are drawn unmirrored, and the floor of 1e-4 below keeps a zero scale from
  // collapsing the node.
  const glm::vec3 s = glm::abs(t.lossyScale());
  instance.node->setPosition(p.x, p.y, p.z);
  instance.node->setOrientation(q.w, q.x, q.y, q.z);
  instance.node->setScale(std::max(s.x, 1e-4f), std::max(s.y, 1e-4f), std::max(s.z, 1e-4f));
  tint(instance, renderer);
  const float seconds = renderer.engine().deltaTime();
  // A frame with no elapsed time keeps the old speed and avoids dividing by zero. Each frame
  // closes 0.3 of the gap: from 0 with 10 measured, speed goes 3, 5.1, 6.57. The cap at 100 limits
  // a jump in position: 50 units in 0.02 s measure 2500 but count as 100.
  if (seconds > 0) {
    const float measured = glm::length(t.position() - instance.lastPosition) / seconds;
    // A little smoothing: a gait does not flicker on one uneven step.
    instance.speed += (std::min(measured, 100.0f) - instance.speed) * 0.3f;
  }
  // Updated even when no time passed, so a move made during such a frame does not show up as speed
  // later.
  instance.lastPosition = t.position();
  if (model->skeletal) {
    animate(instance, object, seconds);
    ++skeletonsNow_;
  }
  poseParts(instance, object);
  ++drawnNow_[instance.model];
  return true;
}

void WorldModels::create(Instance& instance, const GameObject& object,
                         const render::ImportedModel& model) {
  instance.model = modelName(instance.path);
  instance.entity = scene_.createEntity(model.mesh);
  instance.node = scene_.getRootSceneNode()->createChildSceneNode();
  instance.node->attachObject(instance.entity);
  // Starting from the current position makes the first measured speed 0 instead of a leap from the
  // origin.
  instance.lastPosition = object.transform().position();
  instance.clip.clear();
  instance.fading.clear();
  instance.armed.assign(instance.renderer->clips.size(), false);
  instance.triggerCounts.assign(instance.renderer->clips.size(), 0);
  // Taking the present counts as the baseline keeps triggers set before the model appeared from
  // playing now.
  if (const auto* animator = object.getComponent<Animator>())
    for (std::size_t i = 0; i < instance.renderer->clips.size(); ++i)
      instance.triggerCounts[i] = animator->triggerCount(instance.renderer->clips[i].when);
  // Parts named after the object's descendants follow them, and those the renderer pairs.
  std::map<std::string, const GameObject*> byName;
  collect(object, byName);
  // Each entry reads "node=path", the path leading down from the object. A pair that resolves
  // replaces a match by name; one without "=" or whose path leads nowhere leaves the name match as
  // it was.
  for (const std::string& pair : instance.renderer->parts) {
    const auto split = pair.find('=');
    if (split == std::string::npos) continue;
    if (const GameObject* found = descendant(object, pair.substr(split + 1)))
      byName[pair.substr(0, split)] = found;
  }
  instance.parts.clear();
  std::vector<std::string> nodes = model.bones;
  if (nodes.empty())
    for (const auto& [node, submeshes] : model.nodeSubmeshes) nodes.push_back(node);
  // Bones come parents first, so a part is posed after the part it hangs from.
  for (const std::string& node : nodes) {
    const auto child = byName.find(node);
    if (child == byName.end()) continue;
    Part part;
    // The handle is asked again on each pose, since the descendant may be destroyed while the
    // instance lives on. The const_cast only serves the handle's type; poseParts reads the object
    // as const.
    part.object = Handle<GameObject>(const_cast<GameObject*>(child->second));
    if (const auto submeshes = model.nodeSubmeshes.find(node);
        submeshes != model.nodeSubmeshes.end())
      part.submeshes = submeshes->second;
    // This is the reference pose: poseParts applies only the difference from it, so a descendant
    // that has not moved leaves its bone at rest.
    poseUnder(object, *child->second, part.restPosition, part.restLocal);
    if (instance.entity->hasSkeleton() && instance.entity->getSkeleton()->hasBone(node)) {
      // OGRE's animation routines do not reset a manually controlled bone, so the pose given in
      // poseParts holds.
      part.bone = instance.entity->getSkeleton()->getBone(node);
      part.bone->setManuallyControlled(true);
    }
    instance.parts.push_back(std::move(part));
  }
}

// The parts still hold bones of the destroyed entity's skeleton afterwards, so each caller either
// erases the instance, rebuilds it through create, which clears them, or is ending the whole
// object.
void WorldModels::destroy(Instance& instance) {
  if (instance.entity) scene_.destroyEntity(instance.entity);
  if (instance.node) scene_.destroySceneNode(instance.node);
  instance.entity = nullptr;
  instance.node = nullptr;
}

void WorldModels::tint(Instance& instance, const Renderer& renderer) {
  // A renderer's materials recolour the model's materials whose name theirs starts with ("Coat"
  // for "Coat Brown": the mounts' coats).
  if (renderer.materials.empty()) return;
  const render::ImportedModel* model = load(instance.path);
  if (!model) return;
  // Sub-entities and submeshMaterials share their index; the check below stops where the model
  // lists no more materials.
  for (unsigned i = 0; i < instance.entity->getNumSubEntities(); ++i) {
    if (i >= model->submeshMaterials.size()) break;
    const Material* chosen = nullptr;
    const std::string& own = model->submeshMaterials[i];
    // rfind at position 0 is a prefix test. An empty name would be a prefix of everything and is
    // skipped, and the last matching material wins.
    for (const Material& m : renderer.materials)
      if (!own.empty() && m.name.rfind(own, 0) == 0) chosen = &m;
    // draw calls this every frame, so without the test the highlight's material would be painted
    // over at once.
    if (chosen && !instance.highlighted)
      instance.entity->getSubEntity(i)->setMaterialName(render::colourMaterial(chosen->colour));
  }
}

void WorldModels::play(Instance& instance, const std::string& clip, float blend, bool loop) {
  if (!instance.entity->hasAnimationState(clip)) return;
  // animate asks for its clip every frame; returning here lets a running clip go on instead of
  // starting over.
  if (instance.clip == clip) return;
  // At most two clips blend. A third cuts off the one still fading out, unless that is the clip
  // being asked for again, which then restarts while the current one fades.
  if (!instance.fading.empty() && instance.fading != clip &&
      instance.entity->hasAnimationState(instance.fading))
    instance.entity->getAnimationState(instance.fading)->setEnabled(false);
  instance.fading = instance.clip;
  instance.clip = clip;
  instance.fade = blend > 0 ? 0.0f : 1.0f;
  instance.blend = blend;
  Ogre::AnimationState* state = instance.entity->getAnimationState(clip);
  state->setEnabled(true);
  state->setLoop(loop);
  state->setTimePosition(0);
}

void WorldModels::animate(Instance& instance, const GameObject& object, float seconds) {
  const auto& rules = instance.renderer->clips;
  const auto* animator = object.getComponent<Animator>();
  // A trigger just set arms its entry until its clip has played through once.
  std::vector<bool> fresh(rules.size(), false);
  // Counts are compared rather than flags, so a trigger is noticed whenever its count moved since
  // the last frame. A count that changed to 0 is taken over without arming the entry.
  for (std::size_t i = 0; i < rules.size() && i < instance.triggerCounts.size(); ++i) {
    if (!animator || rules[i].when.empty()) continue;
    const int count = animator->triggerCount(rules[i].when);
    if (count != instance.triggerCounts[i]) {
      instance.triggerCounts[i] = count;
      if (count > 0) instance.armed[i] = fresh[i] = true;
    }
  }
  const ClipRule* chosen = nullptr;
  // The first entry that fits wins, so order in the table is priority. With minimum speeds 6, 2
  // and 0 and no conditions, a speed of 3 picks the second; listing 0 first would hide the others.
  for (std::size_t i = 0; !chosen && i < rules.size(); ++i) {
    const ClipRule& rule = rules[i];
    const bool held =
        rule.when.empty() || instance.armed[i] || (animator && animator->getBool(rule.when));
    if (held && instance.speed >= rule.minSpeed) chosen = &rule;
  }
  // Disarming the losers keeps a trigger's clip from playing late, once the entry that beat it
  // lets go.
  for (std::size_t i = 0; i < rules.size(); ++i)
    if (instance.armed[i] && &rules[i] != chosen) instance.armed[i] = false;  // passed over
  if (chosen) {
    const auto index = static_cast<std::size_t>(chosen - rules.data());
    // Must be worked out before play, which changes instance.clip. play ignores a clip already
    // running, so a repeated trigger needs the rewind below, and that rewind also keeps the
    // earlier run's end from disarming the entry.
    const bool again = fresh[index] && instance.clip == chosen->clip;
    // Looping is off while the entry is armed, because OGRE reports hasEnded only for a state that
    // does not loop.
    play(instance, chosen->clip, chosen->blend, chosen->loop && !instance.armed[index]);
    if (again && instance.entity->hasAnimationState(chosen->clip))
      instance.entity->getAnimationState(chosen->clip)->setTimePosition(0);
    // A looping clip set off by a trigger plays once; a held one (a death) stays.
    if (instance.armed[index] && chosen->loop && instance.entity->hasAnimationState(chosen->clip) &&
        instance.entity->getAnimationState(chosen->clip)->hasEnded())
      instance.armed[index] = false;
  }
  if (instance.clip.empty() || !instance.entity->hasAnimationState(instance.clip)) return;
  if (seconds <= 0) return;
  // Matches the clip to the ground covered, never slower than its own pace. With rateSpeed 4,
  // speed 6 plays at 1.5, speed 2 at 1 and speed 20 at 3.
  const float rate = chosen && chosen->rateSpeed > 0
                         ? std::clamp(instance.speed / chosen->rateSpeed, 1.0f, 3.0f)
                         : 1.0f;
  // The two weights always add up to 1. With a blend of 0.2 s and frames of 0.05 s the new clip
  // goes 0.25, 0.5, 0.75, 1, and then the old one is switched off.
  instance.fade = instance.blend > 0 ? std::min(1.0f, instance.fade + seconds / instance.blend) : 1;
  Ogre::AnimationState* current = instance.entity->getAnimationState(instance.clip);
  current->setWeight(instance.fade);
  current->addTime(seconds * rate);
  if (!instance.fading.empty() && instance.entity->hasAnimationState(instance.fading)) {
    Ogre::AnimationState* old = instance.entity->getAnimationState(instance.fading);
    old->setWeight(1 - instance.fade);
    old->addTime(seconds);
    if (instance.fade >= 1) {
      old->setEnabled(false);
      instance.fading.clear();
    }
  }
  ++clipFrames_[instance.model + ":" + instance.clip];
}

void WorldModels::poseParts(Instance& instance, const GameObject& root) {
  for (Part& part : instance.parts) {
    const GameObject* object = part.object.get();
    const bool shown = object && object->activeInHierarchy();
    // Submeshes of a part whose object is gone or inactive are hidden; the bone of a vanished
    // object keeps its last pose.
    for (unsigned sub : part.submeshes)
      if (sub < instance.entity->getNumSubEntities())
        instance.entity->getSubEntity(sub)->setVisible(shown);
    if (!part.bone || !object) continue;
    glm::vec3 position;
    glm::quat rotation;
    poseUnder(root, *object, position, rotation);
    // Turned and moved from where the part rested when the model was placed.
    const glm::quat turn = render::toOgre(rotation * glm::inverse(part.restLocal));
    const glm::vec3 moved = render::toOgre(position - part.restPosition);
    // Going back to the binding pose first means the change from rest is applied once, not on top
    // of last frame's.
    part.bone->reset();
    const Ogre::Vector3 restPosition = part.bone->_getDerivedPosition();
    const Ogre::Quaternion restRotation = part.bone->_getDerivedOrientation();
    part.bone->_setDerivedOrientation(Ogre::Quaternion(turn.w, turn.x, turn.y, turn.z) *
                                      restRotation);
    part.bone->_setDerivedPosition(restPosition + Ogre::Vector3(moved.x, moved.y, moved.z));
  }
}

void WorldModels::endFrame(std::int64_t frame) {
  // The keys are addresses of objects that may no longer exist, so they are never dereferenced
  // here. Dropping the entry at once also keeps a new object at a reused address from inheriting
  // it.
  for (auto it = instances_.begin(); it != instances_.end();) {
    if (it->second.seen == frame) {
      ++it;
      continue;
    }
    destroy(it->second);
    it = instances_.erase(it);
  }
}

// Models and skeletons keep the highest count of a single frame. Clip frames are already running
// totals, so they are assigned, and repeating the call does not count them twice.
void WorldModels::addToTally(RenderTally& tally) const {
  for (const auto& [model, count] : drawnNow_)
    tally.modelsDrawnMax[model] = std::max(tally.modelsDrawnMax[model], count);
  tally.skeletonsAnimatedMax = std::max(tally.skeletonsAnimatedMax, skeletonsNow_);
  for (const auto& [clip, frames] : clipFrames_) tally.clipsPlayed[clip] = frames;
}

std::optional<std::string> WorldModels::clipOf(const GameObject& object) const {
  const auto found = instances_.find(&object);
  if (found == instances_.end() || found->second.clip.empty()) return std::nullopt;
  return found->second.clip;
}

std::optional<std::string> WorldModels::modelOf(const GameObject& object) const {
  const auto found = instances_.find(&object);
  if (found == instances_.end()) return std::nullopt;
  return found->second.model;
}

// Does nothing for an object without an instance, so a mark asked for before the first draw is not
// remembered.
void WorldModels::highlight(const GameObject& object, bool on) {
  const auto found = instances_.find(&object);
  if (found == instances_.end() || found->second.highlighted == on) return;
  found->second.highlighted = on;
  if (on)
    found->second.entity->setMaterialName(render::colourMaterial({1.0f, 0.25f, 0.1f}, 1, true));
}

}  // namespace sp::window
