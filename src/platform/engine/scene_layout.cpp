/*
 * Expands a scene or template document into one flat list of objects, whose parents and children
 * are indexes into that list. The entries are walked depth first, with includes and templates
 * expanded in place, and "parent" ids are linked once a file's whole list has been read. The
 * finishing step then breaks parent loops and fills the child lists and scope roots that path
 * lookups read, so paths resolve only after it. Problems are collected while the walk goes on, but
 * passing a size or depth limit stops it. Objects keep raw pointers into the JSON, which must
 * outlive the layout.
 */
#include "platform/engine/scene_layout.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/asset_json.h"
#include "platform/engine/asset_paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/nearest_word.h"
#include "platform/settings/build_settings.h"

namespace sp {
namespace {

constexpr std::size_t kMaxProblems = 50;

}  // namespace

// Past the cap a problem is counted but its text is dropped, so report() can still give the true
// total.
void Problems::add(std::string problem) {
  if (list_.size() < kMaxProblems)
    list_.push_back(std::move(problem));
  else
    ++dropped_;
}

// With 53 problems found this gives "53 problems:", the 50 kept lines, then "... and 3 more". With
// none it gives "0 problems:" rather than an empty text, so empty() is the test for success.
std::string Problems::report() const {
  if (list_.size() == 1 && dropped_ == 0) return list_.front();
  std::string text = fmt::format("{} problems:", list_.size() + dropped_);
  for (const auto& problem : list_) text += "\n  " + problem;
  if (dropped_ > 0) text += fmt::format("\n  ... and {} more", dropped_);
  return text;
}

// ---- limits

SceneLimits SceneLimits::fromSettings() {
  SceneLimits limits;
  limits.maxObjects = static_cast<std::size_t>(
      intSetting("scenes", "maxObjects", kDefaultMaxObjects, 1, kHighestMaxObjects));
  limits.maxDepth = static_cast<std::size_t>(
      intSetting("scenes", "maxIncludeDepth", kDefaultMaxDepth, 1, kHighestMaxDepth));
  return limits;
}

// Reads the first file's label, so a file must have been added before it is called; addDocument
// and addTemplate both add theirs first.
std::string SceneLayout::chain(const std::string& next) const {
  std::string text = files_.front().label;
  for (const auto& step : expansion_) text += " -> " + step;
  return text + " -> " + next;
}

// The count covers what is already open: with a limit of 64, the 64th nested level is expanded and
// the 65th refused. Setting overLimit_ also ends the lists still being walked further out, and
// keeps the message from being repeated.
bool SceneLayout::deeperThanAllowed(const std::string& from, const std::string& next) {
  if (expansion_.size() < limits_.maxDepth) return false;
  if (!overLimit_)
    problems_.add(fmt::format("{}: includes and templates nest more than {} levels deep: {}", from,
                              limits_.maxDepth, chain(next)));
  overLimit_ = true;
  return true;
}

// ---- building the tree

int SceneLayout::newFile(std::string label, std::filesystem::path folder) {
  // A file is added per expansion, not per path: a file included twice gets two indexes and two id
  // maps, so its ids do not clash with themselves. Callers keep the index, because a reference
  // into files_ may dangle once the vector grows.
  files_.push_back({std::move(label), std::move(folder), {}});
  return static_cast<int>(files_.size()) - 1;
}

// The document has one scope and each template instance gets its own, while an include shares the
// scope of the file that includes it. Object paths in an included file therefore start from the
// same top objects as those of the includer.
int SceneLayout::newScope() {
  scopeRoots_.emplace_back();
  return static_cast<int>(scopeRoots_.size()) - 1;
}

// File and scope are made before the check so that both exist even when the document is refused.
// Linking waits for the whole list, since a "parent" id may name an object written later, and
// finish() comes last because it needs the final parents.
void SceneLayout::addDocument(const nlohmann::json& document, const std::string& label) {
  const int file = newFile(label, std::filesystem::path(label).parent_path());
  const int scope = newScope();
  if (!checkObjectList(document, label)) return;
  addList(document["objects"], -1, file, scope);
  linkParents(file, 0);
  finish();
}

bool SceneLayout::checkObjectList(const nlohmann::json& document, const std::string& label) {
  // The key is tested before it is indexed because reading a missing key of a const json with []
  // is undefined.
  if (document.is_object() && document.contains("objects") && document["objects"].is_array())
    return true;
  problems_.add(fmt::format("{}: expected an object with an \"objects\" list", label));
  return false;
}

// The "(code)" file stands in for a placing file, giving messages a label and the root a file and
// scope to belong to. finish() runs even when the instance was refused and the root is -1.
int SceneLayout::addTemplate(const std::string& name) {
  const int file = newFile("(code)", {});
  const int root = addInstance(name, nullptr, -1, file, newScope());
  finish();
  return root;
}

void SceneLayout::addList(const nlohmann::json& list, int parent, int file, int scope) {
  for (const auto& entry : list) {
    // Tested before every entry, so that a limit passed deep inside a nested list also ends each
    // list around it.
    if (overLimit_) return;
    addEntry(entry, parent, file, scope);
  }
}

void SceneLayout::addEntry(const nlohmann::json& entry, int parent, int file, int scope) {
  // This reference points into files_, which addInstance may grow, so it must not be used after
  // that call.
  const auto& label = files_[static_cast<std::size_t>(file)].label;
  if (!entry.is_object()) {
    problems_.add(fmt::format("{}: every entry of \"objects\" must be an object, found {}", label,
                              jsonExcerpt(entry)));
    return;
  }
  // An include makes no object of its own: the included file's top objects take its place under
  // the same parent.
  if (entry.contains("include")) return addInclude(entry, parent, file, scope);
  int object = -1;
  if (const auto placed = entry.find("template"); placed != entry.end()) {
    if (!placed->is_string()) {
      problems_.add(fmt::format("{}: field template: expected a template name, found {}", label,
                                jsonExcerpt(*placed)));
      return;
    }
    object = addInstance(placed->get<std::string>(), &entry, parent, file, scope);
    // A refused instance has no object for the children to hang from, so they are skipped with it.
    if (object < 0) return;
  } else {
    object = addObject(entry, parent, file, scope);
  }
  const auto children = entry.find("children");
  if (children == entry.end()) return;
  if (!children->is_array()) {
    problems_.add(fmt::format("{}, field children: expected a list", where(object)));
    return;
  }
  // Children written in a placing entry hang from the instance root but keep the placing file and
  // scope, so their ids and paths resolve there and not inside the template.
  addList(*children, object, file, scope);
}

int SceneLayout::addObject(const nlohmann::json& entry, int parent, int file, int scope) {
  // The object that passes the limit is still added, so that the caller gets a valid index;
  // overLimit_ then stops the lists. With a limit of 3, the fourth object is reported and stored,
  // and no fifth follows.
  if (objects_.size() >= limits_.maxObjects) {
    const auto& label = files_[static_cast<std::size_t>(file)].label;
    problems_.add(fmt::format("{}: the scene would build more than {} objects (in {})", label,
                              limits_.maxObjects,
                              expansion_.empty() ? files_.front().label : chain(label)));
    overLimit_ = true;
  }
  Object object;
  object.entry = &entry;
  // The two pairs start equal. They part only for an instance root, when addInstance moves
  // linkFile and outerScope to the placing side.
  object.file = object.linkFile = file;
  object.scope = object.outerScope = scope;
  object.parent = parent;
  object.name = "GameObject";
  objects_.push_back(std::move(object));
  const int index = static_cast<int>(objects_.size()) - 1;
  readEntryHead(entry, index, file, parent);
  return index;
}

// Runs twice for a placed instance root: first on the template's own entry, then on the placing
// entry. A name in the second replaces the first, and each id is registered in the file that wrote
// it, so the root can be reached by either.
void SceneLayout::readEntryHead(const nlohmann::json& entry, int object, int file, int parent) {
  // A misspelt key would silently drop what it sets; it is named itself, first.
  static const std::vector<std::string_view> kObjectKeys = {
      "name",     "tag", "active", "survives", "position",  "rotation",  "scale",
      "children", "id",  "parent", "template", "overrides", "components"};
  for (const auto& [key, value] : entry.items())
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
      problems_.add(fmt::format("{}: unknown key \"{}\"{}", where(object, file, entry), key,
                                didYouMean(key, kObjectKeys)));
  if (const auto name = entry.find("name"); name != entry.end()) {
    if (name->is_string())
      objects_[static_cast<std::size_t>(object)].name = name->get<std::string>();
    else
      problems_.add(fmt::format("{}, field name: expected a text", where(object, file, entry)));
  }
  registerId(entry, object, file);
  // The parent is -1 for the top entries of an included file, even when the include itself stands
  // in a "children" list, so those entries may still name a parent by id.
  if (const auto link = entry.find("parent");
      parent >= 0 && link != entry.end() && !link->is_null())
    problems_.add(fmt::format("{}, field parent: an object listed in \"children\" has its parent",
                              where(object, file, entry)));
}

// Non-negative numbers are parsed as unsigned, so one above INT64_MAX, such as
// 9223372036854775808, would turn negative in the final conversion; it is refused first. A number
// written as 3.0 is a float and is refused too.
std::optional<std::int64_t> objectId(const nlohmann::json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
    return std::nullopt;
  return value.get<std::int64_t>();
}

// An object without an id is simply not registered. When an id is repeated, the first object keeps
// it and later references go to that one.
void SceneLayout::registerId(const nlohmann::json& entry, int object, int file) {
  const auto written = entry.find("id");
  if (written == entry.end()) return;
  const auto id = objectId(*written);
  if (!id) {
    problems_.add(fmt::format("{}, field id: expected an integer id from {} to {}",
                              where(object, file, entry), INT64_MIN, INT64_MAX));
    return;
  }
  auto& ids = files_[static_cast<std::size_t>(file)].ids;
  if (!ids.emplace(*id, object).second)
    problems_.add(fmt::format("{}, field id: the id is used twice", where(object, file, entry)));
}

void SceneLayout::addInclude(const nlohmann::json& entry, int parent, int file, int scope) {
  // Refers into files_, so it must not be read after newFile below, which may move the elements.
  const auto& from = files_[static_cast<std::size_t>(file)];
  if (!entry["include"].is_string()) {
    problems_.add(fmt::format("{}: field include: expected a file name, found {}", from.label,
                              jsonExcerpt(entry["include"])));
    return;
  }
  const std::filesystem::path asked(entry["include"].get<std::string>());
  // The name is taken relative to the including file's folder: from "scenes", "../parts/a.json"
  // becomes "parts/a.json", while "../../a.json" becomes "../a.json" and is refused for its
  // leading "..". The canonical paths also resolve symbolic links, which the text of the path
  // cannot show.
  const auto relative = (from.folder / asked).lexically_normal();
  const auto assets = engine_.assetsDir();
  std::error_code ignored;
  const auto real = std::filesystem::weakly_canonical(assets / relative, ignored);
  const auto realAssets = std::filesystem::weakly_canonical(assets, ignored);
  if (asked.empty() || asked.has_root_path() || relative.empty() || *relative.begin() == ".." ||
      !isInsideFolder(realAssets, real)) {
    problems_.add(fmt::format("{}: include \"{}\" leaves the assets folder", from.label,
                              asked.generic_string()));
    return;
  }
  const std::string label = relative.generic_string();
  // Only the includes still open are compared, so a file may be included twice side by side but
  // not from within itself. The document being loaded is not on the stack and is compared
  // separately.
  if (std::find(includeStack_.begin(), includeStack_.end(), label) != includeStack_.end() ||
      label == files_.front().label) {
    std::string chain = files_.front().label;
    for (const auto& step : includeStack_) chain += " -> " + step;
    problems_.add(fmt::format("{}: include cycle: {} -> {}", from.label, chain, label));
    return;
  }
  if (deeperThanAllowed(from.label, label)) return;
  // Each file is read once per load, however often it is included.
  auto& document = includedDocuments_[label];
  if (!document) {
    std::string error;
    document = engine_.sceneDocument(label, error);
    if (!document) {
      // The lookup above inserted an empty entry; removing it lets a later include of the same
      // file try again and report its own error.
      includedDocuments_.erase(label);
      problems_.add(
          fmt::format("{}: include \"{}\": {}", from.label, asked.generic_string(), error));
      return;
    }
  }
  const nlohmann::json& kept = *document;
  if (!checkObjectList(kept, label)) return;
  const int included = newFile(label, relative.parent_path());
  const std::size_t first = objects_.size();
  includeStack_.push_back(label);
  expansion_.push_back(label);
  // The top objects are added without a parent for now, which lets linkParents tell them from
  // objects listed as children.
  addList(kept["objects"], -1, included, scope);
  expansion_.pop_back();
  includeStack_.pop_back();
  // Must come before the loop below: linkParents skips objects that already have a parent, so
  // adopting them first would lose their "parent" ids. The loop then takes those left without one,
  // instance roots included, as their outerScope is this scope.
  linkParents(included, first);
  // The file's top objects stand where the include does.
  for (std::size_t i = first; i < objects_.size(); ++i)
    if (objects_[i].parent < 0 && objects_[i].outerScope == scope) objects_[i].parent = parent;
}

// Returns the index of the instance root, or -1 with a problem added. Objects expanded before a
// refusal stay in the list, so the layout is usable only if no problem was reported.
int SceneLayout::addInstance(const std::string& name, const nlohmann::json* placement, int parent,
                             int file, int scope) {
  const auto& placingLabel = files_[static_cast<std::size_t>(file)].label;
  if (!isPlainAssetName(name)) {
    problems_.add(fmt::format("{}: template \"{}\": a template name is a plain file name",
                              placingLabel, name));
    return -1;
  }
  // Catches indirect nesting as well: if A places B and B places A, the second A finds its name
  // still on the stack.
  if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
    problems_.add(fmt::format("{}: template \"{}\" places itself", placingLabel, name));
    return -1;
  }
  const std::string label = "templates/" + name + ".json";
  if (deeperThanAllowed(placingLabel, label)) return -1;
  std::string error;
  const nlohmann::json* document = engine_.templateDocument(name, error);
  if (!document) {
    problems_.add(fmt::format("{}: template \"{}\": {}", placingLabel, name, error));
    return -1;
  }
  if (!checkObjectList(*document, label)) return -1;
  const int templateFile = newFile(label, "templates");
  const int instanceScope = newScope();
  const std::size_t first = objects_.size();
  templateStack_.push_back(name);
  expansion_.push_back(label);
  addList((*document)["objects"], -1, templateFile, instanceScope);
  expansion_.pop_back();
  templateStack_.pop_back();
  // Links come before the count of roots, so a top-level entry that names its parent by id does
  // not count as a second root.
  linkParents(templateFile, first);
  std::vector<int> roots;
  for (std::size_t i = first; i < objects_.size(); ++i)
    if (objects_[i].parent < 0 && objects_[i].outerScope == instanceScope)
      roots.push_back(static_cast<int>(i));
  if (roots.size() != 1) {
    problems_.add(fmt::format("{}: a template needs exactly one root object", label));
    return -1;
  }
  const int root = roots.front();
  Object& object = objects_[static_cast<std::size_t>(root)];
  // Recorded before the placing entry can rename the root. A template root "Panel" placed as
  // "Left" is still "Panel/Icon" to references within the template, and "Left/Icon" to those
  // outside.
  scopeRoots_[static_cast<std::size_t>(instanceScope)].emplace_back(root, object.name);
  object.placement = placement;
  // From here the root belongs to the placing side for its parent, its siblings and its "parent"
  // id, which the placing file's linkParents will read. Its file and scope stay the template's, so
  // its own references still resolve inside the instance.
  object.parent = parent;
  object.outerScope = scope;
  object.linkFile = file;
  if (!placement) return root;
  readEntryHead(*placement, root, file, parent);
  if (placement->contains("overrides")) {
    const auto& overrides = (*placement)["overrides"];
    if (!overrides.is_object()) {
      problems_.add(
          fmt::format("{}, field overrides: expected an object of \"Path:Type.field\" keys",
                      where(root, file, *placement)));
      return root;
    }
    // Overrides are only noted here, with the placing file and scope for any references in their
    // values. Those of nested instances are already in the list, since the template was expanded
    // first, so outer overrides follow inner ones.
    for (const auto& [key, value] : overrides.items())
      overrides_.push_back({root, key, &value, file, scope});
  }
  return root;
}

// Runs once a file's list is complete, so its id map is full and a parent may stand after its
// child. `first` skips objects added before the file was opened. A bad link is reported and leaves
// the object at the top; a link to itself or to a descendant is accepted here and left to
// breakParentLoops.
void SceneLayout::linkParents(int file, std::size_t first) {
  const auto& ids = files_[static_cast<std::size_t>(file)].ids;
  for (std::size_t i = first; i < objects_.size(); ++i) {
    Object& object = objects_[i];
    if (object.linkFile != file || object.parent >= 0) continue;
    const nlohmann::json& entry = object.placement ? *object.placement : *object.entry;
    const auto link = entry.find("parent");
    if (link == entry.end() || link->is_null()) continue;
    const auto parentId = objectId(*link);
    if (!parentId) {
      problems_.add(fmt::format("{}, field parent: expected an object id",
                                where(static_cast<int>(i), file, entry)));
      continue;
    }
    auto it = ids.find(*parentId);
    if (it == ids.end()) {
      problems_.add(fmt::format("{}, field parent: no object with id {}",
                                where(static_cast<int>(i), file, entry), jsonExcerpt(*link)));
      continue;
    }
    object.parent = it->second;
  }
}

void SceneLayout::breakParentLoops() {
  // Each object is walked up once: a walk stops at an object an earlier walk settled.
  enum : int { kUnseen = -1, kSettled = -2 };
  // Holds the start index of the walk that reached each object, so the two special values are
  // negative to stay apart from real indexes.
  std::vector<int> mark(objects_.size(), kUnseen);
  for (std::size_t start = 0; start < objects_.size(); ++start) {
    int at = static_cast<int>(start);
    while (at >= 0 && mark[static_cast<std::size_t>(at)] == kUnseen) {
      mark[static_cast<std::size_t>(at)] = static_cast<int>(start);
      at = objects_[static_cast<std::size_t>(at)].parent;
    }
    // Meeting this walk's own number means it came round in a circle. With parents 0 to 1, 1 to 2
    // and 2 to 1, the walk from 0 returns to 1, which loses its parent: 1 becomes a top object
    // with 2 beneath it and 0 beside 2. The parent is cleared before where() builds the path for
    // the message.
    if (at >= 0 && mark[static_cast<std::size_t>(at)] == static_cast<int>(start)) {
      Object& looped = objects_[static_cast<std::size_t>(at)];
      const nlohmann::json& entry = looped.placement ? *looped.placement : *looped.entry;
      looped.parent = -1;
      problems_.add(fmt::format("{}, field parent: the parents form a loop",
                                where(at, looped.linkFile, entry)));
    }
    for (int walk = static_cast<int>(start);
         walk >= 0 && mark[static_cast<std::size_t>(walk)] == static_cast<int>(start);
         walk = objects_[static_cast<std::size_t>(walk)].parent)
      mark[static_cast<std::size_t>(walk)] = kSettled;
  }
}

// Loops are broken first, since an object in a loop would have no top object above it. This may
// run only once per layout: a second run would append every child and top object again. Children
// end up in list order, which is the order they were expanded in.
void SceneLayout::finish() {
  breakParentLoops();
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const Object& object = objects_[i];
    if (object.parent >= 0)
      objects_[static_cast<std::size_t>(object.parent)].children.push_back(static_cast<int>(i));
    else
      scopeRoots_[static_cast<std::size_t>(object.outerScope)].emplace_back(static_cast<int>(i),
                                                                            object.name);
  }
}

// ---- references

SceneLayout::Named SceneLayout::named(int object, int scope, std::string_view name) const {
  // Counts every match but keeps the first two, which is enough for resolve to name both in its
  // message about an ambiguous name.
  Named found;
  const auto add = [&found](int at) {
    if (found.count == 0)
      found.first = at;
    else if (found.count == 1)
      found.second = at;
    ++found.count;
  };
  if (object < 0) {
    for (const auto& [root, rootName] : scopeRoots_[static_cast<std::size_t>(scope)])
      if (rootName == name) add(root);
  } else {
    for (int child : objects_[static_cast<std::size_t>(object)].children)
      if (objects_[static_cast<std::size_t>(child)].name == name) add(child);
  }
  return found;
}

// A number is looked up in the ids of one file, a text is walked as a path. A path starts at the
// scope's top objects, or at `from` when its first part is "." or "..".
int SceneLayout::resolve(const nlohmann::json& ref, int from, int file, int scope,
                         std::string& error) const {
  if (ref.is_number_integer()) {
    const auto& ids = files_[static_cast<std::size_t>(file)].ids;
    const auto id = objectId(ref);
    auto it = id ? ids.find(*id) : ids.end();
    if (it != ids.end()) return it->second;
    error = fmt::format("no object with id {}", jsonExcerpt(ref));
    return -1;
  }
  if (!ref.is_string() || ref.get_ref<const std::string&>().empty()) {
    error = fmt::format("expected an object path or id, found {}", jsonExcerpt(ref));
    return -1;
  }
  const std::string_view path = ref.get_ref<const std::string&>();
  const std::string_view head = path.substr(0, path.find('/'));
  const bool relative = head == "." || head == "..";
  if (relative && from < 0) {
    error =
        fmt::format("path \"{}\" starts from the object that holds it, and there is none", path);
    return -1;
  }
  int at = relative ? from : -1;
  // "A/B" gives "A" from 0 and "B" from 2, and start then becomes 4 and ends the loop. Using <=
  // makes "A/" yield a last, empty part, which is looked up as a name like any other.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, slash - start);
    if (part == "..") {
      // `at` is a real object here: a leading ".." starts from `from`, already checked, and a
      // later one follows a part that found something. Climbing from an instance root leads to its
      // parent in the placing scope, so a path can leave its template.
      at = objects_[static_cast<std::size_t>(at)].parent;
      if (at < 0) {
        error = fmt::format("path \"{}\" climbs above the top object", path);
        return -1;
      }
    } else if (part != ".") {
      const Named found = named(at, scope, part);
      if (found.count == 0) {
        // The part of the path walked so far.
        const std::string_view reached = path.substr(0, start == 0 ? 0 : start - 1);
        error = reached.empty()
                    ? fmt::format("no object at path \"{}\": nothing named \"{}\" at the top", path,
                                  part)
                    : fmt::format("no object at path \"{}\": nothing named \"{}\" under \"{}\"",
                                  path, part, reached);
        return -1;
      }
      if (found.count > 1) {
        error = fmt::format("path \"{}\": \"{}\" names more than one object: {} and {}", path, part,
                            where(found.first), where(found.second));
        return -1;
      }
      at = found.first;
    }
    start = slash + 1;
  }
  return at;
}

// ---- messages

std::string SceneLayout::pathOf(int object) const {
  std::vector<const std::string*> names;
  // Problems can be reported while parents still form a loop, so the walk also stops once it has
  // gathered more names than there are objects.
  for (int at = object; at >= 0 && names.size() <= objects_.size();
       at = objects_[static_cast<std::size_t>(at)].parent)
    names.push_back(&objects_[static_cast<std::size_t>(at)].name);
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + **it;
  return path;
}

// Names the object by the entry that defines it, which for an instance is in the template's file.
// Problems in a placing entry use the longer form, to point at the placing file and its id.
std::string SceneLayout::where(int object) const {
  const Object& o = objects_[static_cast<std::size_t>(object)];
  return where(object, o.file, *o.entry);
}

std::string SceneLayout::where(int object, int file, const nlohmann::json& entry) const {
  const auto& label = files_[static_cast<std::size_t>(file)].label;
  const std::string path = pathOf(object);
  if (!entry.contains("id")) return fmt::format("{}: object \"{}\"", label, path);
  // An id that is not an integer is shown as "?", since this also runs while that very id is being
  // reported.
  const std::string id = entry["id"].is_number_integer() ? entry["id"].dump() : "?";
  return fmt::format("{}: object {} (\"{}\")", label, id, path);
}

}  // namespace sp
