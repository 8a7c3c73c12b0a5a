/*
 * Builds scenes and templates with a SceneBuilder, runs no frame of them, and gathers what is
 * wrong into one list of text lines that checkAssets prints at the end. The helpers append to that
 * shared list instead of stopping, so a single run reports as much as it can. The folder's
 * check.json decides which files are left out and whether widgets are examined as well. Scenes
 * have to be checked before templates: the engine's record of templates read so far then shows
 * which ones the scenes use, and the templates' own checks would fill that record with the rest.
 */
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
  // One file to build. The label doubles as the path below the assets folder and as the name in
  // messages, so {true, "rider"} is both opened and reported as templates/rider.json.
  bool isTemplate;
  std::string name;
  std::string label() const { return (isTemplate ? "templates/" : "scenes/") + name + ".json"; }
};

// Scene files of the folder itself; fragments in its subfolders are checked through the scenes
// that include them.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code given, a folder that cannot be opened yields no entries instead of an
  // exception; checkAssets reports the missing folder itself.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(entry.path().stem().string());
  // Directory order is unspecified, so sorting keeps the order of checks and of printed problems
  // the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// Whether the folder's check.json says a window draws its scenes ({"drawn": true}): their
// widgets must then all be placed and their buttons say what they do.
bool drawnFolder(const std::filesystem::path& assets) {
  const auto file = assets / "check.json";
  // A folder without a check.json counts as not drawn, and so does one whose check.json cannot be
  // read. The error text is dropped here because checkList reports it when the whole folder is
  // checked.
  if (!std::filesystem::exists(file)) return false;
  std::string error;
  const auto document = readAssetJson(file, "check.json", error);
  return document && document->is_object() && document->value("drawn", false) == true;
}

// A folder's check.json: the names a whole-folder check leaves out ("skip": test fixtures built
// with component types only the test programs register, or broken on purpose), and the templates
// that no scene places because only the test programs do ("fixtures").
struct CheckList {
  // Skipped names are not built at all, while fixtures are still built and checked; both are
  // excused from having to be placed by a scene.
  std::vector<std::string> skip;
  std::vector<std::string> fixtures;
};

// Reads one list of names from check.json. An absent key gives an empty list and no problem; a
// value that is not an array, or a document that is not an object, gives an empty list and one
// problem. A wrong entry is reported by itself and the names around it are kept: ["a", 5, "b"]
// returns a and b plus one problem.
std::vector<std::string> namesUnder(const nlohmann::json& document, const char* key,
                                    std::vector<std::string>& problems) {
  std::vector<std::string> names;
  const auto list =
      document.is_object() ? document.value(key, nlohmann::json::array()) : nlohmann::json();
  for (const auto& name : list.is_array() ? list : nlohmann::json::array()) {
    if (name.is_string())
      names.push_back(name.get<std::string>());
    else
      problems.push_back(
          fmt::format("check.json, field {}: expected names, found {}", key, jsonExcerpt(name)));
  }
  if (!list.is_array())
    problems.push_back(fmt::format("check.json: expected {{\"{}\": [names]}}", key));
  return names;
}

CheckList checkList(const std::filesystem::path& assets, std::vector<std::string>& problems) {
  const auto file = assets / "check.json";
  // The file is optional: without it nothing is skipped and no template is excused.
  if (!std::filesystem::exists(file)) return {};
  std::string error;
  const auto document = readAssetJson(file, "check.json", error);
  if (!document) {
    problems.push_back(error);
    return {};
  }
  return {namesUnder(*document, "skip", problems), namesUnder(*document, "fixtures", problems)};
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Decides which files to build. With no names asked for it takes the whole folder except the
// skipped names, and a skipped name leaves out a scene and a template alike. Names that were asked
// for are not compared with the skip list, so a broken fixture can still be checked by naming it.
std::vector<CheckTarget> targetsOf(const std::filesystem::path& assets,
                                   const std::vector<std::string>& asked,
                                   const std::vector<std::string>& skipped,
                                   std::vector<std::string>& problems) {
  std::vector<CheckTarget> targets;
  if (asked.empty()) {
    auto add = [&](bool isTemplate, std::string name) {
      if (!listed(skipped, name)) targets.push_back({isTemplate, std::move(name)});
    };
    for (auto& name : namesIn(assets / "scenes")) add(false, std::move(name));
    for (auto& name : namesIn(assets / "templates")) add(true, std::move(name));
    return targets;
  }
  for (const auto& name : asked) {
    // The name is joined to a path only after isPlainAssetName accepts it. When a scene and a
    // template share a name, the scene is the one checked.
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

// Looks at the registered component types, not at any scene, so a delayed call naming a missing
// operation is found even in a type that no checked file uses. Once per run is enough.
void checkSchedules(std::vector<std::string>& problems) {
  for (const auto& [name, type] : Registry::instance().all())
    for (const auto& op : type.schedules)
      if (!type.op(op))
        problems.push_back(fmt::format(
            "component type {}: schedules \"{}\" as a delayed call, but has no such operation",
            name, op));
}

// Runs the extra check that a component type may bring along. The position in objects() is also
// the index layout().where() takes to name the object in the message, so the two must stay in
// step.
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
    // The flags are combined over all layout components of the object: one placed component is
    // enough to place it, and a label on one gives words to a button that is another.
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
    // Text on the button object itself counts as words, as does Text on a direct child below; Text
    // deeper down does not.
    if (!pressable || words || object.getComponent<Text>()) continue;
    const bool childText =
        std::any_of(object.children().begin(), object.children().end(),
                    [](const GameObject* child) { return child->getComponent<Text>() != nullptr; });
    if (!childText)
      problems.push_back(fmt::format(
          "{}: a button without words (give it a text, a \"label\" or an \"icon\")", where));
  }
}

// Builds one file and appends its problems. A file that cannot be read ends the check with that
// one error.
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
  // The component and widget checks run only on a build without problems, so they never work on a
  // half-built scene or add follow-up messages to the real cause.
  if (found.empty()) {
    validateComponents(builder, problems);
    if (drawn) checkWidgets(builder, problems);
    return;
  }
  problems.insert(problems.end(), found.list().begin(), found.list().end());
  // The list may hold fewer problems than were found; dropped() is the number left out, told in
  // one closing line.
  if (found.dropped() > 0)
    problems.push_back(
        fmt::format("{}: ... and {} more problems", target.label(), found.dropped()));
}

// A template the game ships but no scene places (or names for code to place) never runs.
void checkEveryTemplatePlaced(const std::filesystem::path& assets, const CheckList& list,
                              const std::vector<std::string>& placed,
                              std::vector<std::string>& problems) {
  for (const auto& name : namesIn(assets / "templates"))
    if (!listed(placed, name) && !listed(list.skip, name) && !listed(list.fixtures, name))
      problems.push_back(fmt::format(
          "templates/{}.json: no scene places it (a template only the tests place is listed "
          "under \"fixtures\" in check.json)",
          name));
}

}  // namespace

// An empty list of names means the whole folder, which brings in check.json and the search for
// unplaced templates. The result is the number of lines in the problem list, 0 when there are
// none.
int checkAssets(const CheckOptions& options, std::ostream& out) {
  EngineConfig config;
  config.assetsDir = options.assetsDir;
  // Nothing is saved: the store is never opened.
  config.dataDir =
      std::filesystem::temp_directory_path() / ("sp-check-" + std::to_string(::getpid()));
  // The engine settles the folder when the options leave it empty, so the code below asks
  // engine.assetsDir() and not the options.
  Engine engine(config);
  std::vector<std::string> problems;
  checkSchedules(problems);
  const bool wholeFolder = options.names.empty();
  const CheckList list = wholeFolder ? checkList(engine.assetsDir(), problems) : CheckList{};
  const auto targets = targetsOf(engine.assetsDir(), options.names, list.skip, problems);
  // A missing folder also leaves the target list empty, so it is tested first to give the more
  // exact of the two messages.
  if (!std::filesystem::is_directory(engine.assetsDir()))
    problems.push_back(fmt::format("{}: no such folder", engine.assetsDir().string()));
  else if (targets.empty() && wholeFolder)
    problems.push_back(
        fmt::format("{}: no scenes/ or templates/ files to check: is it an assets folder?",
                    engine.assetsDir().string()));
  const bool drawn = drawnFolder(engine.assetsDir());
  for (const auto& target : targets)
    if (!target.isTemplate) checkTarget(engine, target, drawn, problems);
  // What the scenes place or name, before the templates' own checks read every one of them.
  const auto placed = engine.templatesRead();
  for (const auto& target : targets)
    if (target.isTemplate) checkTarget(engine, target, drawn, problems);
  // Skipped when names were given, since templates placed by the scenes that were not built would
  // be reported wrongly.
  if (wholeFolder && !targets.empty())
    checkEveryTemplatePlaced(engine.assetsDir(), list, placed, problems);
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
