#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ogre {
class Entity;
class ParticleSystem;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace sp {
class Engine;
class GameObject;
}  // namespace sp

namespace sp::window {

struct RenderTally;
class WorldModels;

// The effects the game's events leave in the world, with OGRE's particle systems: a muzzle flash
// and a tracer for every shot, a puff where it struck, a mine's blast, a splash where a rider
// enters the river, dust behind a galloping horse; and the goals: a beacon over the active
// destination, the direction arrows, a mark over the chase target. Watches what the game keeps
// (shot counts, active flags, positions) and changes none of it.
class WorldEffects {
 public:
  explicit WorldEffects(Ogre::SceneManager& scene);
  ~WorldEffects();
  WorldEffects(const WorldEffects&) = delete;
  WorldEffects& operator=(const WorldEffects&) = delete;

  void update(const Engine& engine, WorldModels& models);
  void addToTally(RenderTally& tally) const;

 private:
  enum class Kind { Flash, Puff, Blast, Splash, Dust };
  struct Burst {
    Ogre::ParticleSystem* system = nullptr;
    Ogre::SceneNode* node = nullptr;
    float left = 0;
  };
  struct Tracer {
    Ogre::Entity* entity = nullptr;
    Ogre::SceneNode* node = nullptr;
    float left = 0;
  };
  struct Marker {
    Ogre::Entity* entity = nullptr;
    Ogre::SceneNode* node = nullptr;
    std::int64_t seen = 0;
  };
  Burst makeBurst(Kind kind, const glm::vec3& at, const glm::vec3& direction);
  void burst(Kind kind, const glm::vec3& at, const glm::vec3& direction = {0, 1, 0});
  void tracer(const glm::vec3& from, const glm::vec3& to);
  void shots(const Engine& engine);
  void blasts(const Engine& engine);
  void splashesAndDust(const Engine& engine, WorldModels& models);
  void goals(const Engine& engine, WorldModels& models);
  Marker& marker(const void* key, const std::string& mesh, const std::string& material);
  void age(float seconds);

  Ogre::SceneManager& scene_;
  std::vector<Burst> bursts_;
  std::vector<Tracer> tracers_;
  std::unordered_map<const void*, int> shotCounts_;
  std::unordered_map<const void*, bool> blastShown_, inWater_;
  std::unordered_map<const void*, Burst> dust_;
  std::unordered_map<const void*, Marker> markers_;
  std::map<std::string, std::int64_t> started_;
  std::int64_t frame_ = 0;
  std::size_t aliveNow_ = 0;
  int names_ = 0;
};

}  // namespace sp::window
