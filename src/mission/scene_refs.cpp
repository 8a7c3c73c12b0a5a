/*
 * Turns unset scene references into logged errors and null results, so callers can skip a step and
 * go on. Messages name the component type, its object and the field.
 */
#include "mission/scene_refs.h"

#include "platform/engine/log.h"
#include "platform/engine/registry.h"

namespace sp {

void reportMissing(const Component& owner, std::string_view field) {
  logError("{} on \"{}\": {} is not set in the scene", owner.type().name, owner.gameObject().name(),
           field);
}

GameObject* needEntry(const std::vector<Handle<GameObject>>& list, std::size_t index,
                      const Component& owner, std::string_view field) {
  if (index >= list.size()) {
    logError("{} on \"{}\": {} has {} entries, entry {} is needed", owner.type().name,
             owner.gameObject().name(), field, list.size(), index);
    return nullptr;
  }
  GameObject* entry = list[index].get();
  // An entry in range but empty gets its own message, so the log tells an unset slot from a list
  // that is too short.
  if (!entry)
    logError("{} on \"{}\": {} entry {} is not set in the scene", owner.type().name,
             owner.gameObject().name(), field, index);
  return entry;
}

void setShown(const Handle<GameObject>& ref, bool shown, const Component& owner,
              std::string_view field) {
  if (GameObject* object = need(ref, owner, field)) object->setActive(shown);
}

}  // namespace sp
