// Engine: loading scenes and placing templates.

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "platform/engine/asset_json.h"
#include "platform/engine/asset_paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/prepared_scene.h"
#include "platform/engine/registration.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scene_layout.h"

namespace sp {
namespace {

// A background load moves one step a frame; at the last it waits to be allowed to activate.
constexpr float kLoadProgressSteps[] = {0.3f, 0.6f, LoadOperation::kReadyToActivate};

// Names reach the loader from scene data and code alike; none may point outside its folder.
bool checkAssetName(std::string_view what, const std::string& name) {
  if (isPlainAssetName(name)) return true;
  logError(
      "{} {} not loaded: a {} name is a plain file name, without folders, \"..\", a "
      "leading dot or a root",
      what, jsonExcerpt(nlohmann::json(name)), what == "Scene" ? "scene" : "template");
  return false;
}

// The label both finds the file under the assets folder and names it in errors: "Level1" gives
// "scenes/Level1.json". A build made ahead records its reads under the same text, so findRead can
// match them.
std::string sceneLabel(const std::string& name) {
  return "scenes/" + name + ".json";
}

}  // namespace

// ---- templates

const nlohmann::json* Engine::templateDocument(const std::string& name, std::string& error) {
  if (!isPlainAssetName(name)) {
    error = fmt::format("template {}: a template name is a plain file name",
                        jsonExcerpt(nlohmann::json(name)));
    return nullptr;
  }
  const std::string label = "templates/" + name + ".json";
  // Within one build ahead, a template used twice comes from the recorded read, so the build sees
  // a single text even if the file changes meanwhile.
  if (reading_)
    if (const FileRead* done = reading_->findRead(label, name)) return done->document.get();
  // The entry is made before the file is read, so templatesRead also lists a name whose read
  // failed. A failure leaves the entry's document as it was.
  auto& cached = templateCache_[name];
  // A build made ahead reads every template itself: it must know the text it was built from.
  if (!cached.document || cached.sceneLoad != sceneLoads_ || reading_) {
    const auto file = resolveAssetPath(assetsDir_, label, label, error);
    if (!file) return nullptr;
    // The order matters: watch, then stamp, then read. A write that lands between these steps
    // leaves an outdated count or stamp in the record, which filesUnchanged can notice; a stamp
    // taken after the read would vouch for text that was never read.
    const std::uint64_t changes = reading_ ? watchBeforeReading(*file) : 0;
    const FileStamp stamp = FileStamp::of(*file);
    auto document = sceneFiles_->read(*file, label, error);
    if (!document) return nullptr;
    if (reading_)
      reading_->reads.push_back(
          {label, *file, stamp, FileStamp::clockNow(), name, document, changes});
    // The cache entry owns the document and the caller gets a bare pointer, so a later read that
    // replaces the entry may end it.
    cached = {std::move(document), sceneLoads_, *file};
  }
  return cached.document.get();
}

std::vector<std::string> Engine::templatesRead() const {
  std::vector<std::string> names;
  for (const auto& [name, document] : templateCache_) names.push_back(name);
  return names;
}

// Builds the template apart from the scene, sets its parent and pose, and only then activates it,
// so the first moments of its components find the object in place. A refused name or build gives
// nullptr before anything is adopted.
GameObject* Engine::instantiate(const std::string& templateName, const glm::vec3& position,
                                const glm::quat& rotation, GameObject* parent) {
  if (!checkAssetName("Template", templateName)) return nullptr;
  SceneBuilder builder(*this, "templates/" + templateName + ".json");
  if (auto error = builder.buildTemplate(templateName); !error.empty()) {
    logError("Template refused: {}", error);
    return nullptr;
  }
  const auto roots = builder.roots();
  if (roots.size() != 1) return nullptr;  // the build has refused that already
  GameObject* root = roots.front();
  // Linked by hand, not through setParent, which by default rescales the object to keep its world
  // size; here the template's local scale stands. The link comes before the pose because
  // setPosition and setRotation take world values, which depend on the parent.
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
    root->transform().parentChanged();
  }
  root->transform().setPosition(position);
  root->transform().setRotation(rotation);
  // As a root, an instance goes with the next scene load, whatever flag the build gave it.
  root->survivesLoads_ = false;
  activateNewObjects(adoptBuilt(builder));
  return root;
}

std::shared_ptr<const nlohmann::json> Engine::sceneDocument(const std::string& label,
                                                            std::string& error) {
  if (reading_)
    if (const FileRead* done = reading_->findRead(label, {})) return done->document;
  const auto file = resolveAssetPath(assetsDir_, label, label, error);
  if (!file) return nullptr;
  // Count and stamp are taken just for a build ahead: a direct load uses the text at once and
  // never asks later whether the file has changed.
  const std::uint64_t changes = reading_ ? watchBeforeReading(*file) : 0;
  const FileStamp stamp = reading_ ? FileStamp::of(*file) : FileStamp{};
  auto document = sceneFiles_->read(*file, label, error);
  if (document && reading_)
    reading_->reads.push_back({label, *file, stamp, FileStamp::clockNow(), {}, document, changes});
  return document;
}

// Checks the template by reading it, so during a build ahead its file joins those whose change
// voids the build.
void requireTemplate(const Component& component, const std::string& name, const char* field,
                     std::vector<std::string>& problems) {
  std::string error;
  if (name.empty())
    problems.push_back(fmt::format("field {}: names no template", field));
  else if (!component.engine().templateDocument(name, error))
    problems.push_back(fmt::format("field {}: {}", field, error));
}

// ---- scenes

void Engine::loadScene(const std::string& name) {
  // The last accepted name wins: asking for A and then B before applyPendingLoad runs loads B
  // alone. A refused name leaves an earlier request standing.
  if (!checkAssetName("Scene", name)) {
    failedSceneLoads_.push_back(name);
    return;
  }
  pendingLoad_ = name;
}

std::shared_ptr<LoadOperation> Engine::loadSceneInBackground(const std::string& name) {
  auto operation = std::make_shared<LoadOperation>();
  operation->scene = name;
  if (!checkAssetName("Scene", name)) {
    failedSceneLoads_.push_back(name);
    // Already done when returned, so a caller waiting for isDone is not left with an operation
    // that never joins backgroundLoads_.
    operation->failed = operation->isDone = true;
    operation->progress = 1.0f;
    return operation;
  }
  backgroundLoads_.push_back(operation);
  return operation;
}

bool Engine::loadSceneNow(const std::string& name) {
  if (!checkAssetName("Scene", name)) {
    failedSceneLoads_.push_back(name);
    return false;
  }
  if (inFrame_) {
    // Replacing the scene under running moments would pull objects from under them.
    loadScene(name);
    // True means accepted, not loaded: the load runs in applyPendingLoad, and a failure there
    // shows in the log and in failedSceneLoads_.
    return true;
  }
  // Templates edited since the last load are read again for this one.
  ++sceneLoads_;
  // False also covers a build that failed or whose files have changed; the path below then reads
  // the scene afresh and reports what is wrong. The count moves before this call because
  // activatePrepared marks templates with it.
  if (activatePrepared(name)) return true;
  const std::string label = sceneLabel(name);
  std::string error;
  const auto document = sceneDocument(label, error);
  if (!document) {
    logError("{}", error);
    logError("Scene \"{}\" not loaded", name);
    failedSceneLoads_.push_back(name);
    return false;
  }
  if (commitScene(*document, name, label)) return true;
  failedSceneLoads_.push_back(name);
  return false;
}

bool Engine::loadSceneFromJson(const nlohmann::json& scene, const std::string& name,
                               const std::string& fileLabel) {
  // This load cannot be put off as loadSceneNow does, since pendingLoad_ holds just a name.
  // sceneLoads_ does not move here, so templates cached for the last load serve again.
  if (inFrame_) {
    logError("Scene \"{}\" not loaded: a scene built in code cannot replace the scene mid-frame",
             name);
    return false;
  }
  return commitScene(scene, name, fileLabel);
}

bool Engine::commitScene(const nlohmann::json& scene, const std::string& name,
                         const std::string& fileLabel) {
  // The build is complete before activateBuilt unloads anything, so a refused scene leaves the
  // running one in place.
  SceneBuilder builder(*this, fileLabel);
  if (auto error = builder.build(scene); !error.empty()) {
    logError("Scene refused: {}", error);
    return false;
  }
  activateBuilt(builder, name);
  return true;
}

void Engine::activateBuilt(SceneBuilder& builder, const std::string& name) {
  // Makes prepareMore skip its budgeted work for the rest of this frame.
  lastLoadFrame_ = time_.frameCount;
  // The old roots go before the new objects are adopted, so the unloading walk cannot mark the new
  // ones.
  unloadScene();
  activeScene_ = name;
  const std::vector<GameObject*> objects = adoptBuilt(builder);
  activateNewObjects(objects);
  // Survival is settled per root: unloadScene tests the flag on roots alone, so a flagged child
  // shares the fate of its root.
  for (GameObject* object : objects)
    if (object->survivesLoads_ && !object->parent()) keepAcrossLoads(*object);
  logInfo("Scene loaded: {}", name);
}

void Engine::readSceneFiles(const std::string& name) {
  // Moving the count makes templates cached for an earlier load be read again.
  ++sceneLoads_;
  // A build made ahead has read them; its activation checks that none has changed since.
  if (prepared_ && prepared_->name == name) return;
  const std::string label = sceneLabel(name);
  std::string error;
  const auto document = sceneDocument(label, error);
  if (!document) return;  // activating the scene reports it
  Problems unreported;    // and everything else that is wrong with it
  SceneLayout(*this, unreported).addDocument(*document, label);
}

void Engine::unloadScene() {
  // Marking a root marks everything under it.
  for (const auto& object : objects_)
    if (!object->destroyed_ && !object->parent_ && !object->survivesLoads_) markDestroyed(*object);
  // Delayed destructions of the old scene's objects have nothing left to do.
  runDestruction();
}

void Engine::applyPendingLoad() {
  if (pendingLoad_) {
    // Copied and cleared before the load, because moments run by the load may call loadScene;
    // their request then stays for the next call instead of being wiped.
    const std::string name = *pendingLoad_;
    pendingLoad_.reset();
    loadSceneNow(name);
  }
  advanceBackgroundLoads();
}

void Engine::advanceBackgroundLoads() {
  // An index and a copied pointer, because a load can run moments that append to backgroundLoads_
  // and move its storage. An operation added that way is reached in this same pass.
  for (std::size_t i = 0; i < backgroundLoads_.size(); ++i) {
    auto operation = backgroundLoads_[i];
    if (operation->isDone) continue;
    if (operation->progress < LoadOperation::kReadyToActivate) {
      if (operation->progress == 0) readSceneFiles(operation->scene);
      // Picks the first step above the current progress: 0 gives 0.3, 0.3 gives 0.6, 0.6 gives
      // kReadyToActivate. The test above keeps progress below the last step, so the search never
      // returns the end. Activation thus comes at the fourth pass at the earliest.
      operation->progress = *std::upper_bound(std::begin(kLoadProgressSteps),
                                              std::end(kLoadProgressSteps), operation->progress);
      continue;
    }
    if (!operation->allowSceneActivation) continue;
    const bool loaded = loadSceneNow(operation->scene);
    // Set after the load, so moments run during it still see the operation as unfinished.
    operation->failed = !loaded;
    operation->progress = 1.0f;
    operation->isDone = true;
  }
  // Erased after the loop, so no index shifts during it; a caller's own pointer keeps the result
  // readable.
  std::erase_if(backgroundLoads_, [](const auto& op) { return op->isDone; });
}

}  // namespace sp
