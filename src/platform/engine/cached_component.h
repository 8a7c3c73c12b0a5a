#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace sp {

// The answer of GameObject::getComponent<T>, remembered for a component that asks it every
// step. Components are only ever appended to an object, so the first one of a type stays the
// first until it is destroyed; only then (or while there is none) does the cache look again.
// The handle beside the pointer tells whether the component still exists before it is read.
template <class T>
class CachedComponent {
 public:
  CachedComponent() = default;
  // A copy looks for itself: it may belong to another object.
  CachedComponent(const CachedComponent&) {}
  CachedComponent& operator=(const CachedComponent& other) {
    if (this != &other) {
      found_ = nullptr;
      alive_ = {};
    }
    return *this;
  }

  T* get(const GameObject& object) {
    if (found_ && !alive_.weak().expired() && !found_->destroyed() &&
        &found_->gameObject() == &object)
      return found_;
    found_ = object.getComponent<T>();
    alive_ = Handle<T>(found_);
    return found_;
  }

 private:
  T* found_ = nullptr;
  Handle<T> alive_;
};

}  // namespace sp
