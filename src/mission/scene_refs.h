#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace sp {

// Scene wiring that may be missing: each helper logs an error naming the component and the field,
// and hands back nothing, so the caller skips that step instead of failing.
void reportMissing(const Component& owner, std::string_view field);

template <class T>
T* need(const Handle<T>& ref, const Component& owner, std::string_view field) {
  T* target = ref.get();
  if (!target) reportMissing(owner, field);
  return target;
}

// Entry `index` of an object list; errors for a short list or an empty entry.
GameObject* needEntry(const std::vector<Handle<GameObject>>& list, std::size_t index,
                      const Component& owner, std::string_view field);

// A component of kind T on a wired object.
template <class T>
T* needOn(const Handle<GameObject>& ref, const Component& owner, std::string_view field) {
  GameObject* object = need(ref, owner, field);
  if (!object) return nullptr;
  T* found = object->getComponent<T>();
  if (!found) reportMissing(owner, std::string(field) + " (its component)");
  return found;
}

void setShown(const Handle<GameObject>& ref, bool shown, const Component& owner,
              std::string_view field);
// The object carrying a wired component.
template <class T>
void setShown(const Handle<T>& ref, bool shown, const Component& owner, std::string_view field) {
  if (T* target = need(ref, owner, field)) target->gameObject().setActive(shown);
}

}  // namespace sp
