#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace sp {

// A weak reference to an engine-owned object or component. It reads empty once the target has
// been destroyed, so a late callback finds nothing instead of freed memory.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const std::shared_ptr<T>& target) : target_(target), raw_(target.get()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : target_(other.weak()), raw_(other.raw_) {}
  explicit Handle(std::weak_ptr<T> target) : target_(std::move(target)) {
    raw_ = target_.lock().get();
  }
  explicit Handle(T* target) : raw_(target) {
    if (target) target_ = std::static_pointer_cast<T>(target->shared_from_this());
  }

  // The target, or nullptr once it is gone. The engine keeps targets alive at least until the
  // end of the frame in which they are destroyed, so the pointer may be used within the frame.
  // While the target lives its pointer is the one kept here: no count is taken to read it.
  T* get() const { return target_.expired() ? nullptr : raw_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return !target_.expired(); }
  bool operator==(const Handle& other) const { return get() == other.get(); }
  const std::weak_ptr<T>& weak() const { return target_; }

 private:
  template <class U>
  friend class Handle;

  std::weak_ptr<T> target_;
  T* raw_ = nullptr;
};

template <class T>
Handle<T> handleOf(T* target) {
  return Handle<T>(target);
}

}  // namespace sp
