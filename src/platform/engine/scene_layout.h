#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sp {

class Engine;

// An object id as a file writes it: a whole number within 64 signed bits, else nothing.
std::optional<std::int64_t> objectId(const nlohmann::json& value);

// How big a scene may grow as its includes and templates expand: past either limit the load is
// refused (settings "scenes" / "maxObjects" and "maxIncludeDepth").
struct SceneLimits {
  static constexpr std::int64_t kDefaultMaxObjects = 200000;
  static constexpr std::int64_t kHighestMaxObjects = 10000000;
  static constexpr std::int64_t kDefaultMaxDepth = 64;
  static constexpr std::int64_t kHighestMaxDepth = 1000;
  std::size_t maxObjects = kDefaultMaxObjects;
  std::size_t maxDepth = kDefaultMaxDepth;  // includes and templates, counted together

  static SceneLimits fromSettings();
};

// The problems found in one scene or template build, every one of them, up to a limit.
class Problems {
 public:
  void add(std::string problem);
  bool empty() const { return list_.empty() && dropped_ == 0; }
  const std::vector<std::string>& list() const { return list_; }
  // How many were found beyond those listed.
  std::size_t dropped() const { return dropped_; }
  // One text: the problem itself, or a count and one problem per line.
  std::string report() const;

 private:
  std::vector<std::string> list_;
  std::size_t dropped_ = 0;
};

// The tree of objects a scene or template file describes, with every child list, include and
// template placement expanded, before any object is built. References are resolved against it:
// object paths of names within a path scope (the scene, or one template instance), numeric ids
// within the file that wrote them.
class SceneLayout {
 public:
  struct Object {
    const nlohmann::json* entry = nullptr;      // the object's entry (a template's root entry)
    const nlohmann::json* placement = nullptr;  // the entry that placed a template instance here
    int file = 0;                               // the file whose entry defines the object
    int linkFile = 0;    // the file whose "parent" id applies (the placing file for an instance)
    int scope = 0;       // where the object's own references resolve
    int outerScope = 0;  // the scope the object sits in (the placing scope for an instance)
    int parent = -1;
    std::vector<int> children;
    std::string name;
  };
  struct File {
    std::string label;             // as messages name it: "scenes/GamePlay.json"
    std::filesystem::path folder;  // relative to the assets folder
    std::map<std::int64_t, int> ids;
  };
  struct Override {
    int instance;  // the instance root
    std::string key;
    const nlohmann::json* value;
    int file;
    int scope;
  };

  SceneLayout(Engine& engine, Problems& problems) : engine_(engine), problems_(problems) {}

  // The objects of a scene or template document written in the file `label`.
  void addDocument(const nlohmann::json& document, const std::string& label);
  // One instance of a template, as code places it. Returns the root, or -1.
  int addTemplate(const std::string& name);

  const std::vector<Object>& objects() const { return objects_; }
  const std::vector<Override>& overrides() const { return overrides_; }
  const File& file(int index) const { return files_[static_cast<std::size_t>(index)]; }

  // The object a reference names, or -1 with the reason in `error`. `from` is the object that
  // holds the field (for paths starting with ./ or ../), `file` and `scope` where it is written.
  int resolve(const nlohmann::json& ref, int from, int file, int scope, std::string& error) const;

  // "scenes/X.json: object 3 ("Canvas/Panel")", or with a path only when the entry has no id.
  std::string where(int object) const;
  std::string where(int object, int file, const nlohmann::json& entry) const;
  std::string pathOf(int object) const;

 private:
  // Whether a document holds an "objects" list; a problem is added when it does not.
  bool checkObjectList(const nlohmann::json& document, const std::string& label);
  void addList(const nlohmann::json& list, int parent, int file, int scope);
  void addEntry(const nlohmann::json& entry, int parent, int file, int scope);
  int addObject(const nlohmann::json& entry, int parent, int file, int scope);
  void addInclude(const nlohmann::json& entry, int parent, int file, int scope);
  int addInstance(const std::string& name, const nlohmann::json* placement, int parent, int file,
                  int scope);
  // The name, id and "parent" of an object's entry (or of the entry placing an instance).
  void readEntryHead(const nlohmann::json& entry, int object, int file, int parent);
  void registerId(const nlohmann::json& entry, int object, int file);
  void linkParents(int file, std::size_t first);
  void breakParentLoops();
  void finish();
  int newFile(std::string label, std::filesystem::path folder);
  int newScope();
  // The objects named `name` among the children of `object` (the top objects of `scope` when
  // `object` is -1): the first two, and how many there are.
  struct Named {
    int first = -1;
    int second = -1;
    std::size_t count = 0;
  };
  Named named(int object, int scope, std::string_view name) const;
  // "scene -> include -> template -> next", for messages.
  std::string chain(const std::string& next) const;
  // Whether expanding `next` would pass the depth limit (the problem is added once).
  bool deeperThanAllowed(const std::string& from, const std::string& next);

  Engine& engine_;
  Problems& problems_;
  std::vector<Object> objects_;
  std::vector<File> files_;
  std::vector<std::vector<std::pair<int, std::string>>> scopeRoots_;
  std::vector<Override> overrides_;
  // Included files by label, read once per load and kept alive for the entries above.
  std::map<std::string, std::shared_ptr<const nlohmann::json>> includedDocuments_;
  std::vector<std::string> includeStack_;
  std::vector<std::string> templateStack_;
  // The includes and templates being expanded, outermost first, for messages and the depth limit.
  std::vector<std::string> expansion_;
  SceneLimits limits_ = SceneLimits::fromSettings();
  bool overLimit_ = false;  // a limit was passed: nothing more is added
};

}  // namespace sp
