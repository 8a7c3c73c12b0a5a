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
  if (prepared->failed || !prepared->filesUnchanged()) return false;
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
