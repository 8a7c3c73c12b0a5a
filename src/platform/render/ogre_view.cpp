/*
 * Runs OGRE inside a window and GL context that SDL owns. `open` builds everything in dependency
 * order: log, root, plugins, render system, window, shader generator, scene, camera, viewport,
 * light. Each frame the caller then gives `setCamera` a pose in the game's frame, which `toOgre`
 * mirrors, and calls `draw`, which renders without swapping buffers, stretches a reduced picture
 * over the window and stores the counts that `lastFrame` returns. `window_` marks success: it
 * stays null after a failed `open`, and `draw` does nothing then. `setCamera` and `scene` have no
 * such check and need a successful `open` first.
 */
#include "platform/render/ogre_view.h"

#include <Bites/OgreSGTechniqueResolverListener.h>
#include <OGRE/Ogre.h>
#include <OGRE/RTShaderSystem/OgreRTShaderSystem.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/render/scaled_blit.h"

namespace sp::render {
namespace {

constexpr float kNear = 0.1f, kFar = 1500.0f;

// A render system option the GL3Plus system may or may not offer; missing ones are skipped.
void setOption(Ogre::RenderSystem& system, const char* name, const char* value) {
  const Ogre::ConfigOptionMap& options = system.getConfigOptions();
  if (options.find(name) != options.end()) system.setConfigOption(name, value);
}

}  // namespace

glm::vec3 toOgre(const glm::vec3& v) {
  return {-v.x, v.y, v.z};
}

// Mirroring x flips the sense of turns about y and z but keeps those about x, hence the two signs.
// A quarter turn about y, (w 0.71, y 0.71), takes the game's +z to +x; with y at -0.71 it takes +z
// to -x, which is the mirrored +x.
glm::quat toOgre(const glm::quat& q) {
  return {q.w, q.x, -q.y, -q.z};
}

OgreView::OgreView() = default;

OgreView::~OgreView() {
  // OGRE lets go of the window's context as it shuts down; the window's other drawers still
  // need it current.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  // The material manager and the shader generator live on top of the root, so the listener comes
  // off and the generator goes before `root_`; the log outlasts them all because OGRE still writes
  // to it while shutting down.
  if (shaderResolver_) Ogre::MaterialManager::getSingleton().removeListener(shaderResolver_.get());
  if (Ogre::RTShader::ShaderGenerator::getSingletonPtr())
    Ogre::RTShader::ShaderGenerator::destroy();
  root_.reset();
  log_.reset();
  if (window && context) {
    // SDL skips a switch to what it believes is current already: let go first.
    SDL_GL_MakeCurrent(window, nullptr);
    // `scaled_` is destroyed after this body and deletes its GL objects then, so it needs the
    // context back too.
    SDL_GL_MakeCurrent(window, context);
  }
}

bool OgreView::open(SDL_Window* window, const RenderQuality& quality, std::string& error) {
  quality_ = quality;
  quality_.resolutionScale = std::clamp(quality_.resolutionScale, 0.25f, 1.0f);
  try {
    // OGRE's own log stays quiet unless something goes wrong.
    log_ = std::make_unique<Ogre::LogManager>();
    log_->createLog("", true, false, true);
    log_->setLogDetail(Ogre::LL_LOW);
    root_ = std::make_unique<Ogre::Root>("", "", "");
    root_->loadPlugin(SP_OGRE_PLUGIN_DIR "/RenderSystem_GL3Plus");
    root_->loadPlugin(SP_OGRE_PLUGIN_DIR "/Plugin_ParticleFX");
    // The name is only known once the GL3Plus plugin above has registered its render system.
    Ogre::RenderSystem* system = root_->getRenderSystemByName("OpenGL 3+ Rendering Subsystem");
    if (!system) {
      error = "OGRE has no OpenGL 3+ render system";
      return false;
    }
    int width = 0, height = 0;
    // The drawable size is in pixels, which on a scaled display differs from the window's size in
    // screen units.
    SDL_GL_GetDrawableSize(window, &width, &height);
    setOption(*system, "Full Screen", "No");
    setOption(*system, "VSync", "No");
    setOption(*system, "FSAA", "0");
    setOption(*system, "sRGB Gamma Conversion", "No");
    setOption(*system, "Video Mode", fmt::format("{} x {}", width, height).c_str());
    root_->setRenderSystem(system);
    // False keeps OGRE from opening a window of its own; one is made below around the SDL window.
    root_->initialise(false);

    SDL_SysWMinfo info;
    // SDL requires the version to be filled in before it will answer the query below.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
      error = "the window is not an X11 window";
      return false;
    }
    Ogre::NameValuePairList params;
    // OGRE adopts the context that is current now, so SDL's must be current when `open` is called;
    // external control leaves buffer swaps to the caller.
    params["currentGLContext"] = "true";
    params["externalGLControl"] = "true";
    params["externalWindowHandle"] = std::to_string(info.info.x11.window);
    window_ = root_->createRenderWindow("Saddle Patrol", static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), false, &params);
    window_->setAutoUpdated(false);
    // Needs the render window, which brings up the GL resource managers, and must come before the
    // generator is used below.
    setUpResources();
    scene_ = root_->createSceneManager();
    auto* generator = Ogre::RTShader::ShaderGenerator::getSingletonPtr();
    generator->addSceneManager(scene_);
    camera_ = scene_->createCamera("Eye");
    camera_->setNearClipDistance(kNear);
    camera_->setFarClipDistance(kFar);
    camera_->setAutoAspectRatio(true);
    cameraNode_ = scene_->getRootSceneNode()->createChildSceneNode();
    cameraNode_->attachObject(camera_);
    viewport_ = window_->addViewport(camera_);
    viewport_->setBackgroundColour(Ogre::ColourValue(0.55f, 0.7f, 0.85f));
    // Materials define no technique for this scheme, so looking one up reaches the listener from
    // `setUpResources`, which has shaders generated for it.
    viewport_->setMaterialScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
    viewport_->setOverlaysEnabled(false);
    setUpLighting();
  } catch (const Ogre::Exception& e) {
    error = e.getDescription();
    // An exception may come after the window was made; clearing the pointer keeps `isOpen` false
    // and `draw` idle.
    window_ = nullptr;
    return false;
  }
  return true;
}

void OgreView::setUpResources() {
  auto& resources = Ogre::ResourceGroupManager::getSingleton();
  const std::string media = SP_OGRE_MEDIA_DIR;
  const std::string internal = Ogre::RGN_INTERNAL;
  resources.addResourceLocation(media + "/ShadowVolume", "FileSystem", internal);
  resources.addResourceLocation(media + "/RTShaderLib/materials", "FileSystem", internal);
  resources.addResourceLocation(media + "/RTShaderLib/GLSL", "FileSystem", internal);
  // The exception ends up in `open`, which turns it into its error text.
  if (!Ogre::RTShader::ShaderGenerator::initialize())
    OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "the RT shader system did not start",
                "OgreView::setUpResources");
  shaderResolver_ = std::make_unique<OgreBites::SGTechniqueResolverListener>(
      Ogre::RTShader::ShaderGenerator::getSingletonPtr());
  Ogre::MaterialManager::getSingleton().addListener(shaderResolver_.get());
  // Parses the scripts in the locations added so far, so it has to follow them.
  resources.initialiseAllResourceGroups();
}

void OgreView::setUpLighting() {
  scene_->setAmbientLight(Ogre::ColourValue(0.45f, 0.45f, 0.5f));
  Ogre::Light* sun = scene_->createLight("Sun");
  sun->setType(Ogre::Light::LT_DIRECTIONAL);
  sun->setDiffuseColour(Ogre::ColourValue(0.9f, 0.88f, 0.8f));
  sun->setSpecularColour(Ogre::ColourValue(0.2f, 0.2f, 0.2f));
  Ogre::SceneNode* node = scene_->getRootSceneNode()->createChildSceneNode();
  node->attachObject(sun);
  // This is already in OGRE's frame: x -0.4 is +0.4 in the game's, so the light travels down,
  // ahead and to the player's right when facing +z.
  node->setDirection(Ogre::Vector3(-0.4f, -1.0f, 0.5f).normalisedCopy(), Ogre::Node::TS_WORLD);
  if (quality_.shadows) {
    scene_->setShadowTechnique(Ogre::SHADOWTYPE_STENCIL_MODULATIVE);
    scene_->setShadowColour(Ogre::ColourValue(0.6f, 0.6f, 0.65f));
    // Shadows are drawn up to 60 units from the camera, and a shadow volume reaches 25 units along
    // the light, about 21 of them downwards (25 / 1.19).
    scene_->setShadowFarDistance(60);
    scene_->setShadowDirectionalLightExtrusionDistance(25);
  }
}

const char* OgreView::shadowTechnique() const {
  return quality_.shadows ? "stencil modulative" : "none";
}

void OgreView::setCamera(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& up,
                         float fovDegrees) {
  const glm::vec3 f = toOgre(forward), u = toOgre(up), e = toOgre(eye);
  // An OGRE camera looks along its local -z, so its z axis is the reverse of forward.
  Ogre::Vector3 back(-f.x, -f.y, -f.z), upAxis(u.x, u.y, u.z);
  back.normalise();
  Ogre::Vector3 right = upAxis.crossProduct(back);
  // With up parallel to forward, as when looking straight down, the cross product vanishes and
  // would give no usable axis.
  if (right.squaredLength() < 1e-8f) right = Ogre::Vector3::UNIT_X;
  right.normalise();
  // Recomputed so the three axes are perpendicular even when the given up leans towards forward; a
  // quaternion can only be made from such a set.
  upAxis = back.crossProduct(right);
  cameraNode_->setPosition(e.x, e.y, e.z);
  cameraNode_->setOrientation(Ogre::Quaternion(right, upAxis, back));
  camera_->setFOVy(Ogre::Degree(std::clamp(fovDegrees, 1.0f, 170.0f)));
}

void OgreView::draw(int width, int height, float seconds) {
  if (!window_) return;
  if (static_cast<int>(window_->getWidth()) != width ||
      static_cast<int>(window_->getHeight()) != height)
    window_->resize(static_cast<unsigned>(width), static_cast<unsigned>(height));
  Ogre::FrameEvent event;
  // Particles and other timed effects advance by this value; a negative step counts as zero.
  event.timeSinceLastFrame = event.timeSinceLastEvent = std::max(0.0f, seconds);
  // The three frame events are fired by hand, around the window update, because OGRE's own render
  // loop is not used.
  root_->_fireFrameStarted(event);
  // At a share of the resolution the world is drawn into the lower-left corner, then stretched.
  const float scale = quality_.resolutionScale;
  // The top edge is measured downwards, so 1 - scale puts the picture at the bottom: at 0.5 in a
  // 1280 x 720 window it covers the lower-left 640 x 360. Both sides shrink alike, which keeps the
  // aspect ratio.
  if (scale < 1.0f) viewport_->setDimensions(0, 1 - scale, scale, scale);
  // False leaves the buffers unswapped, so the stretch below and later drawing still reach this
  // frame.
  window_->update(false);
  if (scale < 1.0f) {
    if (!scaled_) scaled_ = std::make_unique<ScaledBlit>();
    scaled_->stretch(static_cast<int>(std::lround(static_cast<float>(width) * scale)),
                     static_cast<int>(std::lround(static_cast<float>(height) * scale)), width,
                     height);
  }
  root_->_fireFrameRenderingQueued(event);
  root_->_fireFrameEnded(event);
  const Ogre::RenderTarget::FrameStats& frame = window_->getStatistics();
  stats_.drawCalls = frame.batchCount;
  stats_.triangles = frame.triangleCount;
}

}  // namespace sp::render
