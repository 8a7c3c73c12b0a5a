// Engine: scenes built ahead of their loads, a little each frame.

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>

#include "platform/engine/asset_json.h"
#include "platform/engine/asset_watch.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/prepared_scene.h"

namespace sp {
namespace {

// How many build steps run between two looks at the clock.
constexpr std::size_t kStepsPerClockRead = 8;
// Longer than the tick of the clock that stamps file writes.
constexpr double kClockTickSeconds = 0.1;

}  // namespace

FileStamp FileStamp::of(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};
  return {static_cast<std::int64_t>(info.st_mtim.tv_sec),
          static_cast<std::int64_t>(info.st_mtim.tv_nsec), static_cast<std::int64_t>(info.st_size),
          static_cast<std::uint64_t>(info.st_ino)};
}

double FileStamp::clockNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool FileStamp::writtenNear(double readAt) const {
  const double written =
      static_cast<double>(modifiedSeconds) + static_cast<double>(modifiedNanoseconds) * 1e-9;
  return written > readAt - kClockTickSeconds;
}

std::uint64_t Engine::watchBeforeReading(const std::filesystem::path& file) {
  if (!assetWatch_) assetWatch_ = std::make_unique<AssetWatch>(assetsDir_);
  return assetWatch_->watchBeforeReading(file);
}

bool Engine::filesUnchanged(PreparedScene& prepared) {
  // Taken before the files are looked at: a change after it moves the count on.
  const std::uint64_t changes = assetWatch_ ? assetWatch_->changes() : 0;
  for (FileRead& read : prepared.reads) {
    if (changes != 0 && read.changesWhenKnown == changes) continue;  // no notice since
    const FileStamp now = FileStamp::of(read.file);
    if (now != read.stamp) return false;
    // A stamp taken in the tick of a write cannot tell a second write: the text can.
    if (now.writtenNear(read.readAt)) {
      std::string error;
      if (sceneFiles_->read(read.file, read.label, error) != read.document) return false;
    }
    if (read.changesWhenKnown != 0) read.changesWhenKnown = changes;
  }
  return true;
}

void Engine::prepareScene(const std::string& name) {
  if (!isPlainAssetName(name)) {
    logError("Scene {} not prepared: a scene name is a plain file name",
             nlohmann::json(name).dump());
    return;
  }
  if (prepared_ && prepared_->name == name && !prepared_->failed) return;
  if (prepared_) keepLayout(std::move(prepared_));
  const auto kept = std::find_if(laidOut_.begin(), laidOut_.end(),
                                 [&](const auto& scene) { return scene->name == name; });
  if (kept != laidOut_.end()) {
    std::unique_ptr<PreparedScene> found = std::move(*kept);
    laidOut_.erase(kept);
    if (filesUnchanged(*found)) {
      prepared_ = std::move(found);
      prepared_->builder->rebuild();
      prepared_->built = false;
      return;
    }
  }
  prepared_ = std::make_unique<PreparedScene>();
  prepared_->name = name;
}

void Engine::layOutScene(const std::string& name) {
  if (!isPlainAssetName(name)) {
    logError("Scene {} not laid out: a scene name is a plain file name",
             nlohmann::json(name).dump());
    return;
  }
  auto prepared = std::make_unique<PreparedScene>();
  prepared->name = name;
  prepared->readingStarted = true;
  prepared->toRead.push_back({"scenes/" + name + ".json", {}});
  preparing_ = true;
  while (!prepared->toRead.empty() && !prepared->failed) prepared->failed = !readAhead(*prepared);
  if (!prepared->failed) layOutAhead(*prepared);
  preparing_ = false;
  keepLayout(std::move(prepared));
}

// Only a layout that built nothing wrong is worth keeping; its objects belong to no one.
void Engine::keepLayout(std::unique_ptr<PreparedScene> prepared) {
  if (!prepared->laidOut || prepared->failed) return;
  prepared->builder->releaseObjects();
  std::erase_if(laidOut_, [&](const auto& scene) { return scene->name == prepared->name; });
  laidOut_.push_back(std::move(prepared));
}

bool Engine::scenePrepared(const std::string& name) const {
  return prepared_ && prepared_->name == name && prepared_->built && !prepared_->failed;
}

void Engine::prepareMore(PreparedScene& prepared, double budgetSeconds) {
  if (prepared.built || prepared.failed) return;
  // A frame that has loaded a scene has had its share of work.
  if (budgetSeconds > 0 && lastLoadFrame_ == time_.frameCount) return;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration<double>(budgetSeconds);
  auto timeLeft = [&] { return budgetSeconds <= 0 || Clock::now() < until; };
  preparing_ = true;
  if (!prepared.readingStarted) {
    prepared.readingStarted = true;
    prepared.toRead.push_back({"scenes/" + prepared.name + ".json", {}});
  }
  // The files first, one a step; the layout then starts a frame of its own.
  bool read = false;
  while (!prepared.toRead.empty() && !prepared.failed && (!read || timeLeft())) {
    prepared.failed = !readAhead(prepared);
    read = true;
  }
  const bool layOutNow = !prepared.failed && !prepared.laidOut && !(read && budgetSeconds > 0);
  if (layOutNow) layOutAhead(prepared);
  if (!prepared.failed && prepared.laidOut && !(layOutNow && budgetSeconds > 0)) {
    const std::size_t steps = budgetSeconds > 0 ? kStepsPerClockRead : static_cast<std::size_t>(-1);
    while (!prepared.built && timeLeft()) prepared.built = prepared.builder->advance(steps);
    if (prepared.built) prepared.failed = !prepared.builder->problems().empty();
  }
  preparing_ = false;
}

bool Engine::readAhead(PreparedScene& prepared) {
  const PreparedScene::ToRead next = prepared.toRead.front();
  prepared.toRead.erase(prepared.toRead.begin());
  if (prepared.findRead(next.label, next.templateName)) return true;
  std::string error;
  reading_ = &prepared;
  const nlohmann::json* document = nullptr;
  if (next.templateName.empty()) {
    const auto scene = sceneDocument(next.label, error);
    if (!prepared.document) prepared.document = scene;  // the first read is the scene file
    document = scene.get();
  } else {
    document = templateDocument(next.templateName, error);
  }
  reading_ = nullptr;
  // A file that cannot be read is the layout's to report.
  if (document && !jsonDeeperThan(*document, kMaxJsonDepth))
    prepared.queueNamedFiles(*document, next.label);
  return prepared.document != nullptr;
}

void Engine::layOutAhead(PreparedScene& prepared) {
  const std::string label = "scenes/" + prepared.name + ".json";
  reading_ = &prepared;
  prepared.builder = std::make_unique<SceneBuilder>(*this, label);
  prepared.builder->begin(*prepared.document);
  reading_ = nullptr;
  prepared.laidOut = true;
  // A scene that cannot be built is left to its load, which reports why.
  prepared.failed = !prepared.builder->problems().empty();
}

void PreparedScene::queueNamedFiles(const nlohmann::json& document, const std::string& label) {
  const std::filesystem::path folder = std::filesystem::path(label).parent_path();
  std::vector<const nlohmann::json*> stack{&document};
  while (!stack.empty()) {
    const nlohmann::json& node = *stack.back();
    stack.pop_back();
    if (node.is_object()) {
      if (const auto include = node.find("include");
          include != node.end() && include->is_string()) {
        const auto relative = (folder / include->get_ref<const std::string&>()).lexically_normal();
        if (!relative.empty() && !relative.has_root_path() && *relative.begin() != "..")
          toRead.push_back({relative.generic_string(), {}});
      }
      if (const auto placed = node.find("template"); placed != node.end() && placed->is_string())
        if (const auto& name = placed->get_ref<const std::string&>(); isPlainAssetName(name))
          toRead.push_back({"templates/" + name + ".json", name});
    }
    if (node.is_structured())
      for (const auto& child : node) stack.push_back(&child);
  }
}

bool Engine::activatePrepared(const std::string& name) {
  if (!prepared_ || prepared_->name != name) return false;
  std::unique_ptr<PreparedScene> prepared = std::move(prepared_);
  if (prepared->failed || !filesUnchanged(*prepared)) return false;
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
  keepLayout(std::move(prepared));
  return true;
}

}  // namespace sp
