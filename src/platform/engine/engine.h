#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/asset_document_cache.h"
#include "platform/engine/component.h"
#include "platform/engine/delayed_call_queue.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/moment_lists.h"
#include "platform/engine/registration.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "platform/engine/wall_clock.h"
#include "platform/store/key_value_store.h"

namespace sp {

class AssetWatch;
class KeyValueStore;
struct FileRead;
class SceneBuilder;
struct PreparedScene;

struct EngineConfig {
  std::filesystem::path assetsDir;  // empty: $SP_ASSETS, else the source tree's assets/
  std::filesystem::path dataDir;    // empty: the player's data folder (see resolveDataDir)
  double frameTime = 1.0 / 60.0;
  std::uint64_t seed = 0;
  bool internetReachable = true;
  // False: the saved progress is read but nothing is saved (the store opens read-only).
  bool saveProgress = true;
  // Parsed asset files to share with engines started before or after this one (a script's
  // restarts); none: the engine keeps its own. Files are read again and compared on every use,
  // so a shared cache never serves a stale document.
  std::shared_ptr<AssetDocumentCache> assetDocuments;
};

// A platform service that lives beside the frame loop (physics, SDKs). Created on first use
// through Engine::system<S>(), which needs a constructor taking Engine&.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // At the start of every frame, after a pending scene load and before the first-frame step: the
  // moment at which outside services (SDKs) deliver their callbacks on the main thread.
  virtual void frameStart() {}
  // At the end of every frame, once its destruction has run: the state the frame left behind.
  virtual void frameEnd() {}
  // After every physics step's fixed updates: simulate, then report triggers and joints.
  virtual void physicsStep(float /*step*/) {}
  // An object stopped being active in the hierarchy (deactivated or about to be destroyed).
  virtual void objectDeactivated(GameObject& /*object*/) {}
  // A component is about to be freed.
  virtual void componentRemoved(Component& /*component*/) {}
  // The application quits (after the components' quitting moments, before the store saves).
  virtual void applicationQuit() {}
};

// Progress of a scene loading in the background.
struct LoadOperation {
  // The progress at which a load waits until it is allowed to activate.
  static constexpr float kReadyToActivate = 0.9f;

  std::string scene;
  float progress = 0;  // 0 to kReadyToActivate while loading; 1 when done
  bool allowSceneActivation = true;
  bool isDone = false;
  bool failed = false;
};

// The headless engine: scene tree, components, frame loop, clocks, delayed calls, waiting
// routines, scenes and templates, and the services the game calls.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process (the most recently created one still alive).
  static Engine* current();

  const EngineConfig& config() const { return config_; }
  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // ---- clocks
  const Time& time() const { return time_; }
  float deltaTime() const { return time_.deltaTime; }
  float timeScale() const { return time_.timeScale; }
  void setTimeScale(float scale);
  void setFrameTime(double seconds) { time_.frameTime = seconds; }
  // The device's date and time (UTC); tests and scripts may set or move it.
  WallClock& wallClock() { return wallClock_; }
  const WallClock& wallClock() const { return wallClock_; }

  // ---- objects
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Destroys the object (and its children) at the end of this frame, or after `delay` seconds
  // of game time.
  void destroy(GameObject& object, float delay = 0);
  void destroy(Component& component);
  // Keeps a root object (and its children) when another scene loads.
  void keepAcrossLoads(GameObject& object);
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  GameObject* findObject(std::string_view name, bool includeInactive = false) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  std::vector<Component*> findComponents(const TypeDesc& type, bool includeInactive) const;

  // ---- templates (assets/templates/NAME.json); the created moments run during the call
  // The parsed file of a template, read once per scene load (parsed again only when its text
  // changed); nullptr (with the reason) when it cannot be read.
  const nlohmann::json* templateDocument(const std::string& name, std::string& error);
  // The templates read so far: those placed by, or named in, everything built until now.
  std::vector<std::string> templatesRead() const;
  // A scene file or a file it includes (`label` relative to the assets folder), parsed again only
  // when its text changed.
  std::shared_ptr<const nlohmann::json> sceneDocument(const std::string& label, std::string& error);
  // The scene and template files read so far, with the text each was last parsed from.
  const AssetDocumentCache& assetDocuments() const { return *sceneFiles_; }
  GameObject* instantiate(const std::string& templateName, const glm::vec3& position,
                          const glm::quat& rotation, GameObject* parent = nullptr);

  // ---- scenes (assets/scenes/NAME.json)
  // Replaces the scene at the start of the next frame.
  void loadScene(const std::string& name);
  std::shared_ptr<LoadOperation> loadSceneInBackground(const std::string& name);
  // Replaces the scene now; false (with an error line) when the file is refused. Called from
  // inside a frame it waits for the next frame, like loadScene.
  bool loadSceneNow(const std::string& name);
  bool loadSceneFromJson(const nlohmann::json& scene, const std::string& name,
                         const std::string& fileLabel);
  // Builds the scene `name` ahead, a little each frame, so that its next load only activates it.
  // Nothing of the running game changes: the objects stay detached until that load, which
  // builds the scene anew instead if one of its files has changed since.
  void prepareScene(const std::string& name);
  // Reads and lays out the scene `name` now, outside the frames (at start-up, say), so that its
  // builds ahead start with the objects themselves. Nothing is built and no moment runs.
  void layOutScene(const std::string& name);
  // Whether a build of `name` made ahead is complete and waiting for its load.
  bool scenePrepared(const std::string& name) const;
  const std::string& activeSceneName() const { return activeScene_; }
  // The scenes whose loads failed so far, in order (a run that met one did not go as built).
  const std::vector<std::string>& failedSceneLoads() const { return failedSceneLoads_; }

  // ---- frames
  void runFrame();
  void runFrames(int count);
  void runSeconds(double realSeconds);

  // ---- delayed calls and waiting routines
  // An unknown operation is reported here, naming `caller`, and nothing is scheduled.
  void invoke(Component& component, std::string_view op, float delay, std::vector<Value> args = {},
              CallSite caller = {});
  int pendingInvokes(const Component& component, std::string_view op) const;
  void startRoutine(Component& owner, Routine routine);
  int runningRoutines(const Component& owner) const;

  // ---- services
  KeyValueStore& store();
  Input& input() { return input_; }
  Application& app() { return app_; }
  bool audioPaused() const { return audioPaused_; }
  void setAudioPaused(bool paused) { audioPaused_ = paused; }
  std::mt19937_64& random() { return random_; }
  // A uniformly drawn integer from min to maxExclusive - 1 (min when the range is empty).
  int randomRange(int min, int maxExclusive);
  float randomRange(float min, float max);

  template <class S>
  S& system();
  template <class S>
  S* findSystem() const;

  // Quitting: the quitting notifications, the components' quitting moments, then the store saves.
  void quit();
  bool hasQuit() const { return quit_; }

  // ---- used by components and the scene builder
  void objectActivationChanged(GameObject& object);
  void componentEnabledChanged(Component& component);
  // A component started or stopped resting (Component::setResting).
  void restingChanged(Component& component);
  void adopt(std::shared_ptr<GameObject> object);
  // Objects built together (a scene or a template): hierarchy flags, then their moments.
  void activateNewObjects(std::span<GameObject* const> objects);
  // Creation order. A scene built ahead takes its numbers when it activates (0 until then).
  std::uint64_t nextSerial() { return preparing_ ? 0 : ++serial_; }
  // Counts the renames and tag changes of objects in the scene, for indexes of objects by name or
  // tag (an object not yet in the scene is indexed when it arrives).
  void labelChanged() { ++labelChanges_; }
  std::uint64_t labelChanges() const { return labelChanges_; }
  // Counts the times objects may have been shown, hidden or destroyed (activation changes,
  // destructions, objects joining), for indexes that remember what was visible.
  std::uint64_t visibilityChanges() const { return visibilityChanges_; }

 private:
  struct RunningRoutine;
  struct PendingDestroy;

  void applyPendingLoad();
  void runStarts();
  void runPhysics();
  void runDelayedCalls();
  void resumeRoutines();
  void runDestruction();
  // Takes a destroyed object out for good: references to it and its components read empty from
  // now on, and it waits on the list of objects to free.
  void discard(std::shared_ptr<GameObject> object);
  // Frees up to `count` of the objects taken out of the scene (all when 0), oldest first.
  void freeDiscarded(std::size_t count);
  // Reads and parses a scene's files and templates while its load is in progress in the
  // background, so that the frame that activates it only builds.
  void readSceneFiles(const std::string& name);
  void advanceBackgroundLoads();
  // Builds more of a scene made ahead, for about `budgetSeconds`, or to the end when 0.
  void prepareMore(PreparedScene& prepared, double budgetSeconds);
  // Reads the next file a scene made ahead needs; false when the scene file itself is missing.
  bool readAhead(PreparedScene& prepared);
  void layOutAhead(PreparedScene& prepared);
  // Activates the prepared build of `name` if there is one and its files are unchanged.
  bool activatePrepared(const std::string& name);
  void activateBuilt(SceneBuilder& builder, const std::string& name);
  // Takes the objects a build made into the scene; the list of them, in build order.
  std::vector<GameObject*> adoptBuilt(SceneBuilder& builder);
  void setLive(Component& component, bool live);
  void markDestroyed(GameObject& object);
  void removeComponent(Component& component);
  void unloadScene();
  bool commitScene(const nlohmann::json& scene, const std::string& name,
                   const std::string& fileLabel);
  void stopRoutinesOf(const Component& component);

  EngineConfig config_;
  std::filesystem::path assetsDir_;
  std::filesystem::path dataDir_;
  Engine* previous_ = nullptr;
  Time time_;
  WallClock wallClock_{time_};
  double fixedAccumulator_ = 0;
  std::uint64_t serial_ = 0;
  std::uint64_t labelChanges_ = 0;
  std::uint64_t visibilityChanges_ = 0;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Handle<Component>> pendingStart_;
  MomentLists momentLists_;
  DelayedCallQueue delayed_;
  std::vector<RunningRoutine> routines_;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<std::shared_ptr<Component>> componentsToRemove_;
  // Objects taken out of the scene, and references to objects that a finished build held, let
  // go of a few a frame so that no frame frees a whole scene.
  std::vector<std::shared_ptr<GameObject>> toFree_;
  std::size_t toFreeAt_ = 0;  // the next one to let go of
  bool destructionPending_ = false;
  std::string activeScene_;
  std::optional<std::string> pendingLoad_;
  std::vector<std::string> failedSceneLoads_;
  std::vector<std::shared_ptr<LoadOperation>> backgroundLoads_;
  struct CachedTemplate {
    std::shared_ptr<const nlohmann::json> document;
    std::uint64_t sceneLoad = 0;  // the scene load it was read for
    std::filesystem::path file;
  };
  std::map<std::string, CachedTemplate> templateCache_;
  std::uint64_t sceneLoads_ = 0;
  std::shared_ptr<AssetDocumentCache> sceneFiles_;
  std::unique_ptr<KeyValueStore> store_;
  Input input_;
  Application app_;
  bool audioPaused_ = false;
  std::mt19937_64 random_;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
  bool quit_ = false;
  bool inFrame_ = false;
  std::unique_ptr<PreparedScene> prepared_;
  // Scenes laid out ahead, kept after their activation for their layout: the next copy of the
  // same scene is built from it while its files stay unchanged.
  std::vector<std::unique_ptr<PreparedScene>> laidOut_;
  void keepLayout(std::unique_ptr<PreparedScene> prepared);
  // Whether every file a build ahead read still holds the text it was built from.
  bool filesUnchanged(PreparedScene& prepared);
  // The asset watch's count of changes to keep with a file about to be read ahead.
  std::uint64_t watchBeforeReading(const std::filesystem::path& file);
  std::unique_ptr<AssetWatch> assetWatch_;
  std::int64_t lastLoadFrame_ = -1;
  PreparedScene* reading_ = nullptr;  // the build made ahead that notes the files read
  bool preparing_ = false;
};

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
  for (const auto& object : objects_) {
    if (object->destroyed() || (!includeInactive && !object->activeInHierarchy())) continue;
    if (T* found = object->getComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (const auto& object : objects_) {
    if (object->destroyed() || (!includeInactive && !object->activeInHierarchy())) continue;
    for (T* t : object->getComponents<T>()) found.push_back(t);
  }
  return found;
}

template <class S>
S& Engine::system() {
  if (S* existing = findSystem<S>()) return *existing;
  auto created = std::make_unique<S>(*this);
  S& ref = *created;
  systems_.emplace_back(std::type_index(typeid(S)), std::move(created));
  return ref;
}

template <class S>
S* Engine::findSystem() const {
  // Within one program a type's name is one string: comparing addresses finds the system without
  // a string comparison per system passed over; the full comparison is the fallback.
  // Where the type sat last time, in any engine: a hint, checked before it is trusted.
  static std::atomic<std::size_t> hint{0};
  const char* wanted = typeid(S).name();
  const std::size_t last = hint.load(std::memory_order_relaxed);
  if (last < systems_.size() && systems_[last].first.name() == wanted)
    return static_cast<S*>(systems_[last].second.get());
  for (std::size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i].first.name() == wanted) {
      hint.store(i, std::memory_order_relaxed);
      return static_cast<S*>(systems_[i].second.get());
    }
  for (const auto& [type, system] : systems_)
    if (type == std::type_index(typeid(S))) return static_cast<S*>(system.get());
  return nullptr;
}

template <class T>
T* GameObject::addComponent() {
  const TypeDesc* type = typeDescOf<T>();
  if (!type) return nullptr;
  return static_cast<T*>(addComponent(*type));
}

}  // namespace sp
