#include "app/asset_check.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "platform/engine/asset_json.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"

namespace sp {
namespace {

struct CheckTarget {
  bool isTemplate;
  std::string name;
  std::string label() const { return (isTemplate ? "templates/" : "scenes/") + name + ".json"; }
};

// Scene files of the folder itself; fragments in its subfolders are checked through the scenes
// that include them.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The names a folder's check.json leaves out of a whole-folder check: test fixtures built with
// component types only the test programs register, or broken on purpose.
std::vector<std::string> skipList(const std::filesystem::path& assets,
                                  std::vector<std::string>& problems) {
  const auto file = assets / "check.json";
  if (!std::filesystem::exists(file)) return {};
  std::string error;
  const auto document = readAssetJson(file, "check.json", error);
  if (!document) {
    problems.push_back(error);
    return {};
  }
  std::vector<std::string> names;
  const auto skip =
      document->is_object() ? document->value("skip", nlohmann::json::array()) : nlohmann::json();
  for (const auto& name : skip.is_array() ? skip : nlohmann::json::array()) {
    if (name.is_string())
      names.push_back(name.get<std::string>());
    else
      problems.push_back(
          fmt::format("check.json, field skip: expected names, found {}", jsonExcerpt(name)));
  }
  if (!skip.is_array()) problems.emplace_back("check.json: expected {\"skip\": [names]}");
  return names;
}

std::vector<CheckTarget> targetsOf(const std::filesystem::path& assets,
                                   const std::vector<std::string>& asked,
                                   std::vector<std::string>& problems) {
  std::vector<CheckTarget> targets;
  if (asked.empty()) {
    const auto skipped = skipList(assets, problems);
    auto add = [&](bool isTemplate, std::string name) {
      if (std::find(skipped.begin(), skipped.end(), name) == skipped.end())
        targets.push_back({isTemplate, std::move(name)});
    };
    for (auto& name : namesIn(assets / "scenes")) add(false, std::move(name));
    for (auto& name : namesIn(assets / "templates")) add(true, std::move(name));
    return targets;
  }
  for (const auto& name : asked) {
    const bool plain = isPlainAssetName(name);
    if (plain && std::filesystem::is_regular_file(assets / "scenes" / (name + ".json")))
      targets.push_back({false, name});
    else if (plain && std::filesystem::is_regular_file(assets / "templates" / (name + ".json")))
      targets.push_back({true, name});
    else
      problems.push_back(fmt::format("{}: no scene or template of that name in {}",
                                     jsonExcerpt(nlohmann::json(name)), assets.string()));
  }
  return targets;
}

void checkSchedules(std::vector<std::string>& problems) {
  for (const auto& [name, type] : Registry::instance().all())
    for (const auto& op : type.schedules)
      if (!type.op(op))
        problems.push_back(fmt::format(
            "component type {}: schedules \"{}\" as a delayed call, but has no such operation",
            name, op));
}

void validateComponents(const SceneBuilder& builder, std::vector<std::string>& problems) {
  const auto& objects = builder.objects();
  for (std::size_t i = 0; i < objects.size(); ++i)
    for (const auto& component : objects[i]->components()) {
      const TypeDesc& type = component->type();
      if (!type.validate) continue;
      std::vector<std::string> found;
      type.validate(*component, found);
      for (const auto& problem : found)
        problems.push_back(fmt::format("{}, component {}, {}",
                                       builder.layout().where(static_cast<int>(i)), type.name,
                                       problem));
    }
}

void checkTarget(Engine& engine, const CheckTarget& target, std::vector<std::string>& problems) {
  // The builder's layout points into the document: it must outlive the component checks below.
  std::optional<nlohmann::json> document;
  SceneBuilder builder(engine, target.label());
  if (target.isTemplate) {
    builder.buildTemplate(target.name);
  } else {
    std::string error;
    document = readAssetJson(engine.assetsDir() / target.label(), target.label(), error);
    if (!document) {
      problems.push_back(error);
      return;
    }
    builder.build(*document);
  }
  const Problems& found = builder.problems();
  if (found.empty()) {
    validateComponents(builder, problems);
    return;
  }
  problems.insert(problems.end(), found.list().begin(), found.list().end());
  if (found.dropped() > 0)
    problems.push_back(
        fmt::format("{}: ... and {} more problems", target.label(), found.dropped()));
}

}  // namespace

int checkAssets(const CheckOptions& options, std::ostream& out) {
  EngineConfig config;
  config.assetsDir = options.assetsDir;
  // Nothing is saved: the store is never opened.
  config.dataDir =
      std::filesystem::temp_directory_path() / ("sp-check-" + std::to_string(::getpid()));
  Engine engine(config);
  std::vector<std::string> problems;
  checkSchedules(problems);
  const auto targets = targetsOf(engine.assetsDir(), options.names, problems);
  if (!std::filesystem::is_directory(engine.assetsDir()))
    problems.push_back(fmt::format("{}: no such folder", engine.assetsDir().string()));
  else if (targets.empty() && options.names.empty())
    problems.push_back(
        fmt::format("{}: no scenes/ or templates/ files to check: is it an "
                    "assets folder?",
                    engine.assetsDir().string()));
  for (const auto& target : targets) checkTarget(engine, target, problems);
  for (const auto& problem : problems) out << problem << "\n";
  const auto count = [](std::size_t n, const char* one, const char* many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
  };
  out << fmt::format("check: {} in {}, {}\n", count(targets.size(), "file", "files"),
                     engine.assetsDir().string(),
                     problems.empty() ? std::string("no problems")
                                      : count(problems.size(), "problem", "problems"));
  return static_cast<int>(problems.size());
}

}  // namespace sp
