#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace sp {

// The answer of GameObject::getComponent<T>, remembered for a component that asks it every
// step. Components are only ever appended to an object, so the first one of a type stays the
// first until it is destroyed; only then (or while there is none) does the cache look again.
// The handle tells whether the component still exists before it is read.
template <class T>
class CachedComponent {
 public:
  CachedComponent() = default;
  // A copy looks for itself: it may belong to another object.
  CachedComponent(const CachedComponent&) {}
  CachedComponent& operator=(const CachedComponent& other) {
    if (this != &other) {
      found_ = {};
      object_ = nullptr;
    }
    return *this;
  }

  T* get(const GameObject& object) {
    // Nothing has ended since the last answer, so it still stands without a look at the target.
    if (&object == object_)
      if (T* known = found_.ifUnchanged()) return known;
    T* found = found_.get();
    if (!found || found->destroyed() || &found->gameObject() != &object) {
      found = object.getComponent<T>();
      found_ = Handle<T>(found);
    }
    object_ = found ? &object : nullptr;
    return found;
  }

 private:
  Handle<T> found_;
  const GameObject* object_ = nullptr;  // whose component found_ is
};

}  // namespace sp
