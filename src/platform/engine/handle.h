#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/lifetimes.h"

namespace sp {

// A weak reference to an engine-owned object or component. It reads empty once the target has
// been destroyed and taken out of the scene (its memory may be freed a few frames later), so a
// late callback finds nothing instead of freed memory.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const std::shared_ptr<T>& target)
      : target_(target), raw_(target.get()), checkedAt_(checkedNowIf(raw_)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : target_(other.weak()), raw_(other.raw_), checkedAt_(other.checkedAt_) {}
  explicit Handle(std::weak_ptr<T> target) : target_(std::move(target)) {
    raw_ = target_.lock().get();
    checkedAt_ = checkedNowIf(raw_);
  }
  explicit Handle(T* target) : raw_(target), checkedAt_(checkedNowIf(target)) {
    if (target) target_ = std::static_pointer_cast<T>(target->shared_from_this());
  }

  // The target, or nullptr once it is gone. The engine keeps targets alive at least until the
  // end of the frame in which they are destroyed, so the pointer may be used within the frame.
  // While the target lives its pointer is the one kept here: no count is taken to read it.
  // Once found alive, the target is not looked at again until some object or component has
  // ended (see Lifetimes), so a handle read every step touches only itself.
  T* get() const {
    if (T* known = ifUnchanged()) return known;
    if (target_.expired() || raw_->discarded()) return nullptr;
    checkedAt_ = Lifetimes::count();
    return raw_;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& other) const { return get() == other.get(); }
  const std::weak_ptr<T>& weak() const { return target_; }

 private:
  template <class U>
  friend class Handle;
  template <class U>
  friend class CachedComponent;

  // The target, if nothing has ended since it was last found alive; nullptr says "look again".
  T* ifUnchanged() const { return checkedAt_ == Lifetimes::count() ? raw_ : nullptr; }

  static std::uint64_t checkedNowIf(const T* target) {
    return target ? Lifetimes::count() : Lifetimes::kNever;
  }

  std::weak_ptr<T> target_;
  T* raw_ = nullptr;
  mutable std::uint64_t checkedAt_ = Lifetimes::kNever;  // the count at which the target lived
};

template <class T>
Handle<T> handleOf(T* target) {
  return Handle<T>(target);
}

}  // namespace sp
