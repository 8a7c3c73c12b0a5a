#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace Ogre {
class Camera;
class LogManager;
class Root;
class RenderWindow;
class SceneManager;
class SceneNode;
class Viewport;
}  // namespace Ogre

namespace OgreBites {
class SGTechniqueResolverListener;
}

namespace sp::render {

// How much the window's world costs to draw: slower machines turn shadows off or draw fewer
// pixels and let them be stretched.
struct RenderQuality {
  bool shadows = true;
  float resolutionScale = 1.0f;  // 0.25 to 1
};

// What the last frame drew.
struct FrameStats {
  std::size_t drawCalls = 0;
  std::size_t triangles = 0;
};

// OGRE drawing into an SDL window's current OpenGL context: the GL3Plus render system set up in
// code, shaders from the RT shader system, a sun with stencil shadows and a sky-coloured
// background. The game's frame is left-handed (x right, y up, z ahead); OGRE's is right-handed,
// so x is mirrored on the way in (`toOgre`), which keeps glTF models (right-handed, +Z ahead)
// as they were authored.
class ScaledBlit;

class OgreView {
 public:
  OgreView();
  ~OgreView();
  OgreView(const OgreView&) = delete;
  OgreView& operator=(const OgreView&) = delete;

  // False with the reason when OGRE cannot start on the window's context.
  bool open(SDL_Window* window, const RenderQuality& quality, std::string& error);
  bool isOpen() const { return window_ != nullptr; }

  Ogre::SceneManager& scene() { return *scene_; }
  Ogre::Root& root() { return *root_; }

  // The camera as the game has it (world position, forward, up, vertical field of view).
  void setCamera(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& up,
                 float fovDegrees);
  // Draws the scene into the window's back buffer, advancing effects by `seconds`.
  void draw(int width, int height, float seconds);
  FrameStats lastFrame() const { return stats_; }
  const char* shadowTechnique() const;
  const RenderQuality& quality() const { return quality_; }

 private:
  void setUpResources();
  void setUpLighting();

  std::unique_ptr<Ogre::LogManager> log_;
  std::unique_ptr<Ogre::Root> root_;
  std::unique_ptr<OgreBites::SGTechniqueResolverListener> shaderResolver_;
  std::unique_ptr<ScaledBlit> scaled_;
  Ogre::RenderWindow* window_ = nullptr;
  Ogre::SceneManager* scene_ = nullptr;
  Ogre::Camera* camera_ = nullptr;
  Ogre::SceneNode* cameraNode_ = nullptr;
  Ogre::Viewport* viewport_ = nullptr;
  RenderQuality quality_;
  FrameStats stats_;
};

// The game's left-handed frame to OGRE's right-handed one: x mirrored.
glm::vec3 toOgre(const glm::vec3& v);
glm::quat toOgre(const glm::quat& q);

}  // namespace sp::render
