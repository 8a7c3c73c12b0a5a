#include "app/asset_check.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "platform/engine/asset_json.h"
#include "platform/engine/engine.h"
#include "platform/engine/hold_control.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/ui.h"
#include "platform/packages/virtual_input.h"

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

// Whether the folder's check.json says a window draws its scenes ({"drawn": true}): their
// widgets must then all be placed and their buttons say what they do.
bool drawnFolder(const std::filesystem::path& assets) {
  const auto file = assets / "check.json";
  if (!std::filesystem::exists(file)) return false;
  std::string error;
  const auto document = readAssetJson(file, "check.json", error);
  return document && document->is_object() && document->value("drawn", false) == true;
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

// Every widget is placed on the screen (or over its object in the world), and every button says
// what it does: a window never falls back on stacking widgets or printing object names.
void checkWidgets(const SceneBuilder& builder, std::vector<std::string>& problems) {
  const auto& objects = builder.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const GameObject& object = *objects[i];
    bool widget = false, placed = false, words = false, pressable = false;
    for (const auto& component : object.components()) {
      const auto* layout = dynamic_cast<const ScreenLayout*>(component.get());
      if (!layout) continue;
      widget = true;
      placed = placed || layout->placed();
      words = words || !layout->label.empty() || !layout->icon.empty();
      pressable = pressable || dynamic_cast<const Button*>(component.get()) ||
                  dynamic_cast<const OnScreenButton*>(component.get()) ||
                  dynamic_cast<const HoldControl*>(component.get());
    }
    if (!widget) continue;
    const std::string where = builder.layout().where(static_cast<int>(i));
    if (!placed)
      problems.push_back(fmt::format("{}: a widget without a layout (set its \"anchor\")", where));
    if (!pressable || words || object.getComponent<Text>()) continue;
    const bool childText =
        std::any_of(object.children().begin(), object.children().end(),
                    [](const GameObject* child) { return child->getComponent<Text>() != nullptr; });
    if (!childText)
      problems.push_back(fmt::format(
          "{}: a button without words (give it a text, a \"label\" or an \"icon\")", where));
  }
}

void checkTarget(Engine& engine, const CheckTarget& target, bool drawn,
                 std::vector<std::string>& problems) {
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
    if (drawn) checkWidgets(builder, problems);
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
  const bool drawn = drawnFolder(engine.assetsDir());
  for (const auto& target : targets) checkTarget(engine, target, drawn, problems);
  for (const auto& problem : problems) out << problem << "\n";
  out << fmt::format(
      "check: {} files in {}, {}\n", targets.size(), engine.assetsDir().string(),
      problems.empty() ? std::string("no problems") : fmt::format("{} problems", problems.size()));
  return static_cast<int>(problems.size());
}

}  // namespace sp
