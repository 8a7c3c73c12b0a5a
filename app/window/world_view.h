#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/ogre_view.h"

struct SDL_Window;

namespace Ogre {
class Entity;
class SceneNode;
}  // namespace Ogre

namespace sp {
class Engine;
class GameObject;
}  // namespace sp

namespace sp::window {

class WorldEffects;
class WorldModels;

// What the frames of a run drew, for `--render-stats`.
struct RenderTally {
  std::int64_t frames = 0;
  std::size_t drawCallsMax = 0, trianglesMax = 0;
  double drawCallsSum = 0, trianglesSum = 0;
  std::size_t skeletonsAnimatedMax = 0, particleSystemsAliveMax = 0;
  std::map<std::string, std::size_t> modelsDrawnMax;  // per model, the most in one frame
  std::map<std::string, std::int64_t> clipsPlayed;    // "model:clip" -> frames it played
  std::map<std::string, std::int64_t> effectsStarted;
  std::string shadowTechnique, videoDriver;
};

// The game's world drawn by OGRE: each object as its model (animated from its Animator and its
// motion) or, without one, as its colliders in its colour; the ground, the goals and the effects
// of shots and blasts. Reads the engine only: drawing never changes the game.
class WorldView {
 public:
  WorldView();
  ~WorldView();
  WorldView(const WorldView&) = delete;
  WorldView& operator=(const WorldView&) = delete;

  bool open(SDL_Window* window, const render::RenderQuality& quality, std::string& error);
  void draw(const Engine& engine, glm::ivec2 screen);
  const RenderTally& tally() const { return tally_; }
  // Writes the tally as JSON; false with the reason when the file cannot be written.
  bool writeTally(const std::string& file, std::string& error) const;

 private:
  struct Drawn {
    Ogre::SceneNode* node = nullptr;
    Ogre::Entity* entity = nullptr;
    std::string mesh, material;
    std::int64_t seen = 0;
  };
  Drawn& drawn(const void* key, const std::string& mesh, const std::string& material,
               bool castsShadows);
  void drawColliders(const GameObject& object);
  bool underModel(const GameObject& object);
  void placeCamera(const Engine& engine);
  void setUpGround();
  void dropUnseen();

  render::OgreView view_;
  std::unique_ptr<WorldModels> models_;
  std::unique_ptr<WorldEffects> effects_;
  std::unordered_map<const void*, Drawn> drawn_;
  std::int64_t frame_ = 0;
  RenderTally tally_;
};

}  // namespace sp::window
