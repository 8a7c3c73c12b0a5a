/*
 * Builds live game objects from a scene or template layout, in stages that advance() can spread
 * over several calls. The position of an object in the layout is also its position in objects_ and
 * components_, and every stage relies on that. A build started with begin() records what it worked
 * out as a recipe, which is kept only if the build ends without problems; rebuild() then replays
 * it instead of reading the JSON entries again. Problems are gathered while the stages go on, and
 * result() turns them into one text. The recipe and the built lists point into the layout's JSON,
 * so that JSON must stay in place as long as they are used.
 */
#include "platform/engine/scene_builder.h"

#include <fmt/format.h>

#include "platform/engine/asset_json.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_traits.h"
#include "platform/engine/nearest_word.h"

namespace sp {
namespace {

// A missing key is no error and leaves `out` as it was, which is how defaults and values from an
// earlier source survive.
std::string readVec3(const nlohmann::json& object, const char* key, glm::vec3& out) {
  const auto value = object.find(key);
  if (value == object.end()) return {};
  return FieldTraits<glm::vec3>::fromJson(*value, out, {});
}

}  // namespace

// Parents are set in the Links stage, so before that stage has run every object counts as a root.
std::vector<GameObject*> SceneBuilder::roots() const {
  std::vector<GameObject*> found;
  for (const auto& o : objects_)
    if (!o->parent()) found.push_back(o.get());
  return found;
}

std::string SceneBuilder::build(const nlohmann::json& document) {
  if (jsonDeeperThan(document, kMaxJsonDepth))
    return fmt::format("{}: nested more than {} levels deep", file_, kMaxJsonDepth);
  layout_.addDocument(document, file_);
  return finishBuild();
}

std::string SceneBuilder::buildTemplate(const std::string& name) {
  layout_.addTemplate(name);
  return finishBuild();
}

void SceneBuilder::begin(const nlohmann::json& document) {
  // Here the refusal goes into problems_ and no stage is started, so the caller learns of it from
  // result(); build() returns the same text directly.
  if (jsonDeeperThan(document, kMaxJsonDepth)) {
    problems_.add(fmt::format("{}: nested more than {} levels deep", file_, kMaxJsonDepth));
    return;
  }
  layout_.addDocument(document, file_);
  keepsRecipe_ = true;
  startStages();
}

std::string SceneBuilder::result() const {
  return problems_.empty() ? std::string() : problems_.report();
}

// Setting the stage to Done makes advance() do nothing until the stages are started again.
void SceneBuilder::releaseObjects() {
  objects_.clear();
  // The lists of built components are emptied by the next build, which reuses their room.
  stage_ = Stage::Done;
}

// The layout and any recipe stay, only objects and problems are dropped. If the earlier build had
// problems there is no recipe, so this goes through the JSON again and reports afresh.
void SceneBuilder::rebuild() {
  releaseObjects();
  problems_ = Problems();
  startStages();
}

std::string SceneBuilder::finishBuild() {
  startStages();
  // The largest size_t serves as a step count that does not run out, so all stages finish in this
  // one call.
  advance(static_cast<std::size_t>(-1));
  return result();
}

// Expects objects_ to be empty, because the Objects stage appends and an object's place must equal
// its layout index. Clearing the inner lists before the resize keeps their capacity for the next
// components.
void SceneBuilder::startStages() {
  for (auto& built : components_) built.clear();
  components_.resize(layout_.objects().size());
  objects_.reserve(layout_.objects().size());
  replaying_ = recorded_;
  recording_ = keepsRecipe_ && !replaying_;
  // The first rebuild reads once what later ones copy.
  binding_ = replaying_ && recipe_.bound.empty();
  // One slot per recorded field, at the same position as in recipe_.fields. Once filled the list
  // is no longer empty, so later rebuilds use the slots without binding again.
  if (binding_) recipe_.bound.resize(recipe_.fields.size());
  if (recording_) {
    recipe_.reset(layout_.objects().size());
    recipe_.overrides.resize(layout_.overrides().size());
  }
  stage_ = Stage::Objects;
  at_ = 0;
}

// Every object first, then the links to their children, every component, every component's
// fields, and the overrides of the instances, innermost instances first, so that the placing
// file has the last word.
bool SceneBuilder::advance(std::size_t steps) {
  // A step is one object or one override; moving to the next stage costs none. With one object and
  // no overrides, advance(4) does all the work but returns false, since the loop stops before the
  // stage changes, and the next call with at least one step returns true.
  while (stage_ != Stage::Done && steps > 0) {
    const std::size_t end =
        stage_ == Stage::Overrides ? layout_.overrides().size() : layout_.objects().size();
    if (at_ >= end) {
      // The enumerators of Stage must stand in the order in which the stages run, with Done
      // straight after Overrides.
      stage_ = static_cast<Stage>(static_cast<int>(stage_) + 1);
      at_ = 0;
      continue;
    }
    runStep(stage_, at_++);
    --steps;
  }
  // A recipe with gaps or refused values must not be replayed, so a single problem keeps recorded_
  // false.
  if (stage_ == Stage::Done && recording_ && problems_.empty()) recorded_ = true;
  return stage_ == Stage::Done;
}

// The lists kept per object get their full size at once because they are written by index.
// Components and fields grow as they are found, and the runs say which stretch belongs to which
// object.
void SceneBuilder::Recipe::reset(std::size_t objectCount) {
  objects.assign(objectCount, {});
  components.clear();
  componentRuns.assign(objectCount, {});
  fields.clear();
  fieldRuns.assign(objectCount, {});
  bound.clear();
  overrides.clear();
}

void SceneBuilder::runStep(Stage stage, std::size_t at) {
  const int index = static_cast<int>(at);
  if (replaying_) {
    switch (stage) {
      case Stage::Objects:
        replayObject(index);
        return;
      case Stage::Components:
        replayComponents(index);
        return;
      case Stage::Fields:
        replayFields(index);
        return;
      case Stage::Overrides:
        replayOverride(at);
        return;
      // Links has no replay of its own: it leaves this switch and is handled by linkChildren() in
      // the one below.
      default:
        break;
    }
  }
  switch (stage) {
    case Stage::Objects:
      buildObject(index);
      break;
    case Stage::Links:
      linkChildren(index);
      break;
    case Stage::Components:
      addComponents(index);
      break;
    case Stage::Fields:
      setFields(index);
      break;
    case Stage::Overrides:
      applyOverride(at);
      break;
    case Stage::Done:
      break;
  }
}

// Needs every object to exist, since a child may stand anywhere in the layout. The parent pointer
// is set before parentChanged(), so the transform is told of a link already in place.
void SceneBuilder::linkChildren(int index) {
  GameObject& object = *objects_[static_cast<std::size_t>(index)];
  const auto& children = layout_.objects()[static_cast<std::size_t>(index)].children;
  object.children_.reserve(children.size());
  for (int child : children) {
    GameObject* c = objects_[static_cast<std::size_t>(child)].get();
    c->parent_ = &object;
    object.children_.push_back(c);
    c->transform().parentChanged();
  }
}

void SceneBuilder::buildObject(int index) {
  const auto& laidOut = layout_.objects()[static_cast<std::size_t>(index)];
  auto object = GameObject::make(engine_, laidOut.name);
  glm::vec3 position(0.0f), euler(0.0f), scale(1.0f);
  // A placed instance takes the template root's values, then those of the placing entry.
  const std::pair<const nlohmann::json*, int> sources[] = {{laidOut.entry, laidOut.file},
                                                           {laidOut.placement, laidOut.linkFile}};
  // Each key is taken only where it is present, so the second source replaces single values and
  // not the whole set. If the template root gives position 1,0,0 and the placement gives only a
  // rotation, the object keeps 1,0,0 and takes that rotation.
  for (const auto& [entry, file] : sources) {
    if (!entry) continue;
    // A lambda, so that the text for the location is put together only when there is a problem to
    // report.
    auto where = [&, entry = entry, file = file] { return layout_.where(index, file, *entry); };
    const auto end = entry->end();
    // An id that objectId() does not accept is passed over here without a problem.
    if (const auto id = entry->find("id"); id != end)
      if (const auto number = objectId(*id)) object->fileId_ = *number;
    if (const auto tag = entry->find("tag"); tag != end) {
      if (tag->is_string())
        object->setTag(tag->get<std::string>());
      else
        problems_.add(fmt::format("{}, field tag: expected a text", where()));
    }
    for (auto [key, flag] : {std::pair{"active", &object->activeSelf_},
                             std::pair{"survives", &object->survivesLoads_}}) {
      const auto value = entry->find(key);
      if (value == end) continue;
      if (value->is_boolean())
        *flag = value->get<bool>();
      else
        problems_.add(fmt::format("{}, field {}: expected true or false", where(), key));
    }
    for (auto [key, target] : {std::pair{"position", &position}, std::pair{"rotation", &euler},
                               std::pair{"scale", &scale}})
      if (auto error = readVec3(*entry, key, *target); !error.empty())
        problems_.add(fmt::format("{}, field {}: {}", where(), key, error));
  }
  object->transform().setLocalPosition(position);
  object->transform().setLocalEulerAngles(euler);
  object->transform().setLocalScale(scale);
  // Recorded after both sources are merged, so a replay needs neither of them. The rotation is
  // taken from the transform, already converted from Euler angles.
  if (recording_)
    recipe_.objects[static_cast<std::size_t>(index)] = {object->fileId_,
                                                        object->tag_,
                                                        object->activeSelf_,
                                                        object->survivesLoads_,
                                                        position,
                                                        object->transform().localRotation_,
                                                        scale};
  objects_.push_back(std::move(object));
}

void SceneBuilder::replayObject(int index) {
  const auto at = static_cast<std::size_t>(index);
  const ObjectRecipe& made = recipe_.objects[at];
  auto object = GameObject::make(engine_, layout_.objects()[at].name);
  object->fileId_ = made.fileId;
  // Most of the cost here would be copying text, so the tag is written only if it differs from the
  // one a new object has.
  if (object->tag_ != made.tag) object->tag_ = made.tag;
  object->activeSelf_ = made.active;
  object->survivesLoads_ = made.survives;
  object->transform().setLocalPosition(made.position);
  object->transform().assignRotation(made.rotation);
  object->transform().setLocalScale(made.scale);
  objects_.push_back(std::move(object));
}

void SceneBuilder::addComponents(int index) {
  const auto& laidOut = layout_.objects()[static_cast<std::size_t>(index)];
  // Objects are handled in index order, so what this object adds to the recipe is one unbroken run
  // starting here. If three components are recorded so far and this object adds two, its run is
  // {3, 2}.
  const std::size_t first = recipe_.components.size();
  // Each source carries its own file and scope, because references in the template's components
  // are resolved where the template was written and those in the placement where the instance was
  // placed.
  addComponentsFrom(index, *laidOut.entry, laidOut.file, laidOut.scope);
  if (laidOut.placement)
    addComponentsFrom(index, *laidOut.placement, laidOut.linkFile, laidOut.outerScope);
  if (recording_)
    recipe_.componentRuns[static_cast<std::size_t>(index)] = {first,
                                                              recipe_.components.size() - first};
}

void SceneBuilder::addComponentsFrom(int index, const nlohmann::json& owner, int file, int scope) {
  const auto list = owner.find("components");
  if (list == owner.end()) return;
  auto where = [&] { return layout_.where(index, file, owner); };
  if (!list->is_array()) {
    problems_.add(fmt::format("{}, field components: expected a list", where()));
    return;
  }
  GameObject& object = *objects_[static_cast<std::size_t>(index)];
  auto& built = components_[static_cast<std::size_t>(index)];
  for (const auto& component : *list) {
    // An entry that is not an object yields end() as well, so the check below catches both that
    // and a missing type.
    const auto type = component.is_object() ? component.find("type") : component.end();
    if (type == component.end() || !type->is_string()) {
      problems_.add(
          fmt::format("{}, field components: every component needs a \"type\" text", where()));
      continue;
    }
    const auto& typeName = type->get_ref<const std::string&>();
    static const std::vector<std::string_view> kComponentKeys = {"type", "enabled", "fields"};
    // The type is known to be there, so an entry with a single key cannot hold an unknown one.
    if (component.size() > 1)
      for (const auto& [key, value] : component.items())
        if (std::find(kComponentKeys.begin(), kComponentKeys.end(), key) == kComponentKeys.end())
          problems_.add(fmt::format("{}, component {}: unknown key \"{}\"{}", where(), typeName,
                                    key, didYouMean(key, kComponentKeys)));
    const TypeDesc* desc = Registry::instance().find(typeName);
    // Static classes are in the same registry but have no instances, so they are refused like
    // unknown names.
    if (!desc || desc->isStatic || !desc->create) {
      problems_.add(fmt::format("{}, component {}: no such component type", where(), typeName));
      continue;
    }
    object.appendComponent(desc->create(), *desc);
    // Only components that were created get a place in this list; refused entries leave no gap.
    // The entry pointer lets setFields() find the "fields" of each one later.
    built.push_back({&component, object.components_.back().get(), file, scope});
    const auto enabled = component.find("enabled");
    // The flag is stored as 1 or 0, or as -1 when the file does not give it, so that a replay
    // leaves the component's own default alone.
    if (recording_)
      recipe_.components.push_back(
          {desc, &component, file, scope,
           static_cast<std::int8_t>(enabled == component.end() || !enabled->is_boolean() ? -1
                                    : enabled->get<bool>()                               ? 1
                                                                                         : 0)});
    if (enabled == component.end()) continue;
    if (enabled->is_boolean())
      built.back().component->enabled_ = enabled->get<bool>();
    else
      problems_.add(fmt::format("{}, component {}, field enabled: expected true or false", where(),
                                typeName));
  }
}

void SceneBuilder::replayComponents(int index) {
  const auto at = static_cast<std::size_t>(index);
  GameObject& object = *objects_[at];
  auto& built = components_[at];
  const Recipe::Run run = recipe_.componentRuns[at];
  object.components_.reserve(run.count);
  built.reserve(run.count);
  // The run holds the components of both sources in their first order, which keeps the positions
  // that the field recipes refer to.
  for (const ComponentRecipe& made : std::span(recipe_.components).subspan(run.first, run.count)) {
    object.appendComponent(made.type->create(), *made.type);
    Component* component = object.components_.back().get();
    if (made.enabled >= 0) component->enabled_ = made.enabled != 0;
    built.push_back({made.entry, component, made.file, made.scope});
  }
}

// The resolver holds `this` and looks into objects_ when called, so it must not outlive the
// builder or the current objects. It is of use only after the Objects stage, when a reference may
// also name an object that stands later in the layout.
RefResolver SceneBuilder::resolverFor(int from, int file, int scope) const {
  return [this, from, file, scope](const nlohmann::json& ref, std::string& error) -> GameObject* {
    const int at = layout_.resolve(ref, from, file, scope, error);
    return at < 0 ? nullptr : objects_[static_cast<std::size_t>(at)].get();
  };
}

namespace {

// The views point into the type's own field names, so the type must outlive the list.
std::vector<std::string_view> fieldNames(const TypeDesc& type) {
  std::vector<std::string_view> names;
  for (const FieldDesc& field : type.fields) names.push_back(field.name);
  return names;
}

}  // namespace

void SceneBuilder::setFields(int index) {
  auto* recorded = recording_ ? &recipe_.fields : nullptr;
  const std::size_t first = recipe_.fields.size();
  std::size_t slot = 0;
  for (const auto& [entry, component, file, scope] : components_[static_cast<std::size_t>(index)]) {
    // Counted before any `continue`, so it stays the position in the built list. If the first
    // component has no fields and the second has two, both are recorded with position 1.
    const std::size_t at = slot++;
    const auto fields = entry->find("fields");
    if (fields == entry->end()) continue;
    const TypeDesc& type = component->type();
    if (!fields->is_object()) {
      problems_.add(fmt::format("{}, component {}: \"fields\" must be an object",
                                layout_.where(index), type.name));
      continue;
    }
    const RefResolver refs = resolverFor(index, file, scope);
    // nlohmann::json keeps object keys sorted, so fields are set in alphabetical order and not as
    // the file lists them.
    for (const auto& [fieldName, value] : fields->items()) {
      const FieldDesc* field = type.field(fieldName);
      // Recorded before the load is tried; should the load fail, the problem it adds keeps the
      // whole recipe from being used.
      if (field && recorded) recorded->push_back({at, field, &value});
      if (!field)
        problems_.add(fmt::format("{}, component {}, field {}: no such field{}",
                                  layout_.where(index), type.name, fieldName,
                                  didYouMean(fieldName, fieldNames(type))));
      else if (auto error = field->load(component, value, refs); !error.empty())
        problems_.add(fmt::format("{}, component {}, field {}: {}", layout_.where(index), type.name,
                                  fieldName, error));
    }
  }
  if (recorded)
    recipe_.fieldRuns[static_cast<std::size_t>(index)] = {first, recorded->size() - first};
}

void SceneBuilder::replayFields(int index) {
  const auto& built = components_[static_cast<std::size_t>(index)];
  const Recipe::Run run = recipe_.fieldRuns[static_cast<std::size_t>(index)];
  for (std::size_t at = run.first; at < run.first + run.count; ++at) {
    const FieldRecipe& made = recipe_.fields[at];
    BoundField& bound = recipe_.bound[at];
    const BuiltComponent& target = built[made.component];
    // Tried once per field, on the first rebuild. An empty result stays in the slot and sends this
    // field through load() on every rebuild.
    if (binding_ && made.field->bind) bound.assign = made.field->bind(*made.value);
    std::string error;
    if (bound.assign) {
      error = bound.assign(target.component);
    } else {
      // Lives on the stack and is captured by reference, which is enough because the resolver is
      // used for this one load.
      const NamedIn where{index, target.file, target.scope, &bound.named};
      const RefResolver refs = [this, &where](const nlohmann::json& ref, std::string& problem) {
        return resolveNoted(ref, where, problem);
      };
      error = made.field->load(target.component, *made.value, refs);
    }
    if (!error.empty())
      problems_.add(fmt::format("{}, component {}, field {}: {}", layout_.where(index),
                                target.component->type().name, made.field->name, error));
  }
}

// The layout answers the same for the same reference written in the same place.
GameObject* SceneBuilder::resolveNoted(const nlohmann::json& ref, const NamedIn& where,
                                       std::string& error) const {
  int at = -1;
  // References are told apart by the address of their JSON node, so a list naming two objects gets
  // two entries. What is noted is the index, not the pointer, since each rebuild makes new
  // objects.
  for (const auto& [written, found] : *where.named)
    if (written == &ref) at = found;
  // Failures are not noted, so a reference that names nothing is resolved again and gives its
  // reason each time.
  if (at < 0) {
    at = layout_.resolve(ref, where.from, where.file, where.scope, error);
    if (at < 0) return nullptr;
    where.named->emplace_back(&ref, at);
  }
  return objects_[static_cast<std::size_t>(at)].get();
}

void SceneBuilder::reportOverride(const SceneLayout::Override& change, const std::string& problem) {
  // The instance of an override must have a placement, as the location in the message is that of
  // the placing entry.
  const auto& placement = *layout_.objects()[static_cast<std::size_t>(change.instance)].placement;
  problems_.add(fmt::format("{}, override \"{}\": {}",
                            layout_.where(change.instance, change.file, placement), change.key,
                            problem));
}

void SceneBuilder::replayOverride(std::size_t at) {
  const SceneLayout::Override& change = layout_.overrides()[at];
  const OverrideRecipe& made = recipe_.overrides[at];
  // Target, type and field come from the recipe, but the component has to be looked up because
  // each rebuild creates new ones.
  Component* component = objects_[static_cast<std::size_t>(made.target)]->getComponent(*made.type);
  if (!component) {
    reportOverride(change, fmt::format("object \"{}\" carries no component {}",
                                       layout_.pathOf(made.target), made.type->name));
    return;
  }
  if (auto error = made.field->load(component, *change.value,
                                    resolverFor(made.target, change.file, change.scope));
      !error.empty())
    reportOverride(change, fmt::format("component {}, field {}: {}", made.type->name,
                                       made.field->name, error));
}

void SceneBuilder::applyOverride(std::size_t at) {
  const SceneLayout::Override& change = layout_.overrides()[at];
  // "Arm/Hand:Sprite.color" splits at the last colon into the path "Arm/Hand" and the rest
  // "Sprite.color", then at the first dot into type "Sprite" and field "color". Without a colon
  // the whole key is the rest and the instance itself is the target.
  const auto colon = change.key.rfind(':');
  const std::string childPath = colon == std::string::npos ? "" : change.key.substr(0, colon);
  const std::string rest = colon == std::string::npos ? change.key : change.key.substr(colon + 1);
  const auto dot = rest.find('.');
  // Refuses a rest with no dot, with nothing before it or with nothing after it, such as "Sprite",
  // ".color" and "Sprite.".
  if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
    reportOverride(change, "expected \"ChildPath:ComponentType.field\"");
    return;
  }
  int target = change.instance;
  if (!childPath.empty() && childPath != ".") {
    std::string error;
    // The "./" makes the path start at the instance, so it is looked up below it and not from
    // elsewhere in the file.
    target = layout_.resolve(nlohmann::json("./" + childPath), change.instance, change.file,
                             change.scope, error);
    if (target < 0) {
      reportOverride(change, error);
      return;
    }
  }
  const std::string typeName = rest.substr(0, dot);
  const std::string fieldName = rest.substr(dot + 1);
  const TypeDesc* type = Registry::instance().find(typeName);
  // An unknown type, a static class and a type the object does not carry all end as nullptr and
  // share one message. Past that check `type` cannot be null.
  Component* component = type && !type->isStatic
                             ? objects_[static_cast<std::size_t>(target)]->getComponent(*type)
                             : nullptr;
  if (!component) {
    reportOverride(change, fmt::format("object \"{}\" carries no component {}",
                                       layout_.pathOf(target), typeName));
    return;
  }
  const FieldDesc* field = type->field(fieldName);
  if (!field) {
    reportOverride(change,
                   fmt::format("component {}, field {}: no such field", typeName, fieldName));
    return;
  }
  if (recording_) recipe_.overrides[at] = {target, type, field};
  // Runs after the Fields stage, so the value replaces what the component's own entry set.
  if (auto error =
          field->load(component, *change.value, resolverFor(target, change.file, change.scope));
      !error.empty())
    reportOverride(change, fmt::format("component {}, field {}: {}", typeName, fieldName, error));
}

}  // namespace sp
