#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/registry.h"
#include "platform/engine/scene_layout.h"

namespace sp {

class Component;
class Engine;
class GameObject;

// Builds the objects of a scene or template file, detached from the running scene, so that a
// malformed file can be refused whole without touching what is running. Every problem found is
// reported, each naming the file, the object, the component and the field.
class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, std::string fileLabel)
      : engine_(engine), file_(std::move(fileLabel)), layout_(engine, problems_) {}

  // Empty on success, else the reason the file is refused (every problem found).
  std::string build(const nlohmann::json& document);
  // The same build in parts, so that it can be spread over frames: `begin` lays the document
  // out (reading its includes and templates), each `advance` builds up to `steps` more objects,
  // components or field sets, and is true once the build is complete; `result` is then what
  // `build` returns.
  void begin(const nlohmann::json& document);
  bool advance(std::size_t steps);
  std::string result() const;
  // Lets go of the objects built (their scene owns them now) but keeps the layout, so that a
  // later `rebuild` can build a fresh copy without reading the files again.
  void releaseObjects();
  // Hands the objects built over to their scene, leaving none here.
  std::vector<std::shared_ptr<GameObject>> takeObjects() { return std::move(objects_); }
  void rebuild();
  // One instance of the template `name` with its single root, as code places it.
  std::string buildTemplate(const std::string& name);

  // In file order (an object before its children, included files and instances where they stand).
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> roots() const;
  const Problems& problems() const { return problems_; }
  const SceneLayout& layout() const { return layout_; }

 private:
  enum class Stage { Objects, Links, Components, Fields, Overrides, Done };
  std::string finishBuild();
  void startStages();
  void runStep(Stage stage, std::size_t at);
  void linkChildren(int index);
  void buildObject(int index);
  void addComponents(int index);
  void setFields(int index);
  void applyOverride(std::size_t at);
  RefResolver resolverFor(int from, int file, int scope) const;

  Engine& engine_;
  std::string file_;
  Problems problems_;
  SceneLayout layout_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  // A component entry and what was built from it (null if refused), with where its references
  // resolve: an instance's placing entry may add components to the template's top object.
  struct BuiltComponent {
    const nlohmann::json* entry;
    Component* component;
    int file;
    int scope;
  };
  void addComponentsFrom(int index, const nlohmann::json& owner, int file, int scope);
  std::vector<std::vector<BuiltComponent>> components_;
  Stage stage_ = Stage::Done;
  std::size_t at_ = 0;  // the next step within the stage

  // What the first whole build without a problem found in its files: every value an object
  // takes, every component type, every field entry, every override's target. A rebuild of the
  // same layout repeats those steps from here, in the same order, without looking a key, a type
  // or a field name up again.
  struct ObjectRecipe {
    std::int64_t fileId = 0;
    std::string tag;
    bool active = true;
    bool survives = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  struct ComponentRecipe {
    const TypeDesc* type;
    const nlohmann::json* entry;
    int file;
    int scope;
    std::int8_t enabled;  // -1 when the entry leaves it as created
  };
  struct FieldRecipe {
    std::size_t component;  // within the object's components
    const FieldDesc* field;
    const nlohmann::json* value;
  };
  // What the first rebuild learnt of a field entry: its value read once, when the field allows
  // it, else the objects its references named, by where they are written.
  struct BoundField {
    FieldDesc::Assign assign;
    std::vector<std::pair<const nlohmann::json*, int>> named;
  };
  struct OverrideRecipe {
    int target;
    const TypeDesc* type;
    const FieldDesc* field;
  };
  struct Recipe {
    std::vector<ObjectRecipe> objects;
    // Every object's components, then every object's field entries, in build order; each object
    // holds a run of each.
    struct Run {
      std::size_t first = 0;
      std::size_t count = 0;
    };
    std::vector<ComponentRecipe> components;
    std::vector<Run> componentRuns;
    std::vector<FieldRecipe> fields;
    std::vector<Run> fieldRuns;
    std::vector<BoundField> bound;  // beside `fields`, from the first rebuild on
    std::vector<OverrideRecipe> overrides;
    void reset(std::size_t objectCount);
  };
  struct NamedIn {
    int from;
    int file;
    int scope;
    std::vector<std::pair<const nlohmann::json*, int>>* named;
  };
  GameObject* resolveNoted(const nlohmann::json& ref, const NamedIn& where,
                           std::string& error) const;
  void replayObject(int index);
  void replayComponents(int index);
  void replayFields(int index);
  void replayOverride(std::size_t at);
  void reportOverride(const SceneLayout::Override& change, const std::string& problem);
  Recipe recipe_;
  bool keepsRecipe_ = false;  // built in parts, to be built again: worth recording
  bool recording_ = false;
  bool binding_ = false;
  bool recorded_ = false;   // the recipe holds a whole build
  bool replaying_ = false;  // this build follows it
};

}  // namespace sp
