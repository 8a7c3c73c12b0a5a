// Engine: scenes built ahead of their loads, a little each frame.

#include <sys/stat.h>

#include <chrono>

#include "platform/engine/asset_json.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/prepared_scene.h"

namespace sp {
namespace {

// How many build steps run between two looks at the clock.
constexpr std::size_t kStepsPerClockRead = 8;

}  // namespace

FileStamp FileStamp::of(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};
  return {static_cast<std::int64_t>(info.st_mtim.tv_sec),
          static_cast<std::int64_t>(info.st_mtim.tv_nsec), static_cast<std::int64_t>(info.st_size),
          static_cast<std::uint64_t>(info.st_ino)};
}

void Engine::prepareScene(const std::string& name) {
  if (!isPlainAssetName(name)) {
    logError("Scene {} not prepared: a scene name is a plain file name",
             nlohmann::json(name).dump());
    return;
  }
  if (prepared_ && prepared_->name == name && !prepared_->failed) return;
  if (laidOut_ && laidOut_->name == name && laidOut_->filesUnchanged()) {
    prepared_ = std::move(laidOut_);
    prepared_->builder->rebuild();
    prepared_->built = false;
    return;
  }
  laidOut_.reset();
  prepared_ = std::make_unique<PreparedScene>();
  prepared_->name = name;
}

bool Engine::scenePrepared(const std::string& name) const {
  return prepared_ && prepared_->name == name && prepared_->built && !prepared_->failed;
}

void Engine::prepareMore(PreparedScene& prepared, double budgetSeconds) {
  if (prepared.built || prepared.failed) return;
  // A frame that has loaded a scene has had its share of work.
  if (budgetSeconds > 0 && lastLoadFrame_ == time_.frameCount) return;
  preparing_ = true;
  if (!prepared.laidOut) {
    // Reading and laying out the files is one step, and a frame of its own.
    const std::string label = "scenes/" + prepared.name + ".json";
    std::string error;
    reads_ = &prepared.reads;
    prepared.document = sceneDocument(label, error);
    if (prepared.document) {
      prepared.builder = std::make_unique<SceneBuilder>(*this, label);
      prepared.builder->begin(*prepared.document);
    }
    reads_ = nullptr;
    prepared.laidOut = true;
    // A scene that cannot be built is left to its load, which reports why.
    prepared.failed = !prepared.document || !prepared.builder->problems().empty();
  } else {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double>(budgetSeconds);
    const std::size_t steps = budgetSeconds > 0 ? kStepsPerClockRead : static_cast<std::size_t>(-1);
    while (!prepared.built && (budgetSeconds <= 0 || Clock::now() < until))
      prepared.built = prepared.builder->advance(steps);
    if (prepared.built) prepared.failed = !prepared.builder->problems().empty();
  }
  preparing_ = false;
}

bool Engine::activatePrepared(const std::string& name) {
  if (!prepared_ || prepared_->name != name) return false;
  std::unique_ptr<PreparedScene> prepared = std::move(prepared_);
  if (!prepared->laidOut || prepared->failed || !prepared->filesUnchanged()) return false;
  prepareMore(*prepared, 0);
  if (prepared->failed) return false;
  // The serial numbers the build would have taken had it run now: objects, then components.
  const auto& objects = prepared->builder->objects();
  for (const auto& object : objects) object->serial_ = nextSerial();
  for (const auto& object : objects)
    for (const auto& component : object->components_) component->serial_ = nextSerial();
  // Its templates count as read for this load, as they would have been.
  for (const FileRead& read : prepared->reads)
    if (!read.templateName.empty())
      if (auto found = templateCache_.find(read.templateName);
          found != templateCache_.end() && found->second.document == read.document)
        found->second.sceneLoad = sceneLoads_;
  activateBuilt(*prepared->builder, name);
  prepared->builder->releaseObjects();
  laidOut_ = std::move(prepared);
  return true;
}

}  // namespace sp
