#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/render/gltf_import.h"

namespace Ogre {
class AnimationState;
class Bone;
class Entity;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace sp {
class GameObject;
class Renderer;
}  // namespace sp

namespace sp::window {

struct RenderTally;

// The objects drawn as models: each model loaded once per run, an entity per object, its clip
// picked from the renderer's table and its parts following the object's descendants.
class WorldModels {
 public:
  explicit WorldModels(Ogre::SceneManager& scene);
  ~WorldModels();
  WorldModels(const WorldModels&) = delete;
  WorldModels& operator=(const WorldModels&) = delete;

  void beginFrame();
  // Draws the object as its renderer's model; false when it has none or the model cannot load
  // (the caller draws its colliders then).
  bool draw(const GameObject& object, const Renderer& renderer, std::int64_t frame);
  void endFrame(std::int64_t frame);
  // Whether the renderer names a model that loads (loading it on first ask).
  bool hasModel(const Renderer& renderer);
  // The OGRE mesh of the model at `path` (loaded on first ask), or nothing when it is not there.
  std::optional<std::string> meshOf(const std::string& path);
  void addToTally(RenderTally& tally) const;

  // The clip an object's model plays now, if it is drawn as one.
  std::optional<std::string> clipOf(const GameObject& object) const;
  // The object's model name ("horse"), if it is drawn as one.
  std::optional<std::string> modelOf(const GameObject& object) const;
  // Where an object's model stands out (the chase target): a glowing outline colour.
  void highlight(const GameObject& object, bool on);

 private:
  const std::string& pathOf(const Renderer& renderer);
  struct Part {
    Ogre::Bone* bone = nullptr;
    Handle<GameObject> object;
    glm::quat restLocal{1, 0, 0, 0};
    glm::vec3 restPosition{0.0f};
    std::vector<unsigned> submeshes;
  };
  struct Instance {
    const Renderer* renderer = nullptr;
    std::string path, model;
    Ogre::SceneNode* node = nullptr;
    Ogre::Entity* entity = nullptr;
    std::vector<Part> parts;
    std::string clip, fading;
    float fade = 1, blend = 0.2f;
    std::vector<int> triggerCounts;
    std::vector<bool> armed;  // entries whose trigger was set and whose clip has not played out
    glm::vec3 lastPosition{0.0f};
    float speed = 0;
    std::int64_t seen = 0;
    bool highlighted = false;
  };
  const render::ImportedModel* load(const std::string& path);
  void create(Instance& instance, const GameObject& object, const render::ImportedModel& model);
  void destroy(Instance& instance);
  void animate(Instance& instance, const GameObject& object, float seconds);
  void poseParts(Instance& instance, const GameObject& root);
  void tint(Instance& instance, const Renderer& renderer);
  void play(Instance& instance, const std::string& clip, float blend, bool loop);

  Ogre::SceneManager& scene_;
  std::map<std::string, std::optional<render::ImportedModel>> loaded_;
  std::map<std::string, std::string> paths_;  // by the renderer's model: where it is read
  std::unordered_map<const GameObject*, Instance> instances_;
  std::map<std::string, std::size_t> drawnNow_;
  std::map<std::string, std::int64_t> clipFrames_;
  std::size_t skeletonsNow_ = 0;
};

}  // namespace sp::window
