#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/value.h"

namespace sp {
class Component;
class GameObject;
}  // namespace sp

namespace sp::inspector {

// The inspector's edits of component fields while the game runs. Every change goes through the
// registry's setter of the field, the one scene files and scripts reach, so a field's own checks
// (ranges, enum values) hold; an edit the setter refuses leaves the field as it was.
class FieldEdits {
 public:
  // Sets the field; on success the value it had goes on the undo list. The setter's error text
  // when it refuses (or when the type has no such field).
  std::string set(Component& component, std::string_view field, const Value& value);
  // Puts back the value the last edit replaced; false when there is none left. An edit whose
  // component has gone is dropped on the way.
  bool undo();
  std::size_t undoable() const { return undo_.size(); }

  // The fields edited (and not undone) on `root` and the objects under it, with their current
  // values, in the scene format's `overrides` form, ready to paste into a template instance:
  // "overrides": {"Child/Path:Type.field": value, ...} (no path and colon for `root` itself).
  std::string overridesText(const GameObject& root) const;

 private:
  struct Edit {
    Handle<Component> component;
    std::string field;
    Value before;
  };
  std::vector<Edit> undo_;
  std::vector<std::pair<Handle<Component>, std::string>> edited_;  // first edit first
};

// A field's value as scene-file JSON text: numbers, booleans, quoted text, vectors as [x, y, z],
// objects and components by their path of names from the top of the scene, lists as arrays.
std::string valueAsJson(const Value& value);

// The names from the top of the scene down to `object`, joined by '/'.
std::string objectPath(const GameObject& object);

}  // namespace sp::inspector
