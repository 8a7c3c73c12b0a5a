#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/script/paths.h"
#include "platform/engine/field_traits.h"

namespace sp::script {

// The words after an object or component that reach its transform, the component's enabled flag
// and the parameters of the object's animator: .position, .localPosition, .rotation, .scale,
// .enabled, .bool "NAME" and .trigger "NAME". `self` is the component the path has reached, or
// nullptr when it reached the object itself. Returns false when `word` is none of them;
// otherwise `out` or `error` is set.
bool objectWord(GameObject& object, Component* self, std::string_view word,
                const std::optional<std::string>& parameter, Place& out, std::string& error);

// A place for a flag of `target` (an object or a component) that `get` reads and `set` writes;
// `gone` is the message for a write after the target was destroyed.
template <class T>
void flagPlace(T& target, bool (T::*get)() const, void (T::*set)(bool), const char* gone,
               Place& out) {
  Handle<T> handle(&target);
  out.read = [handle, get]() -> Value {
    T* t = handle.get();
    return t ? Value((t->*get)()) : Value();
  };
  out.write = [handle, set, gone](const Value& v) -> std::string {
    bool flag = false;
    if (auto e = FieldTraits<bool>::fromValue(v, flag); !e.empty()) return e;
    T* t = handle.get();
    if (!t) return gone;
    (t->*set)(flag);
    return {};
  };
}

// Whether `word` takes the animator parameter name that follows it.
bool takesParameter(std::string_view word);

}  // namespace sp::script
