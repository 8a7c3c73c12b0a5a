#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/registry.h"

namespace sp {

namespace kind_detail {

enum : std::uint8_t { kUnknown, kNo, kYes };

// The answers for T, by TypeDesc::index. Constant-initialised, so reading it needs no guard.
template <class T>
inline std::vector<std::uint8_t> answers;

// Asks dynamic_cast and keeps the answer: once per registered type.
template <class T>
bool learn(const Component& component, std::size_t at) {
  if (at == TypeDesc::kNotRegistered) return dynamic_cast<const T*>(&component) != nullptr;
  std::vector<std::uint8_t>& known = answers<T>;
  if (at >= known.size()) known.resize(at + 1, kUnknown);
  if (known[at] == kUnknown) known[at] = dynamic_cast<const T*>(&component) ? kYes : kNo;
  return known[at] == kYes;
}

}  // namespace kind_detail

// Whether a component is a T (T itself or a type derived from it), as dynamic_cast answers. A
// component's type is the registered type it was created as, so the answer is asked of
// dynamic_cast once per registered type and kept: looking components up by type runs every frame.
template <class T>
inline bool isKindOf(const Component& component) {
  const std::size_t at = component.type().index;
  const std::vector<std::uint8_t>& known = kind_detail::answers<T>;
  if (at < known.size() && known[at] != kind_detail::kUnknown)
    return known[at] == kind_detail::kYes;
  return kind_detail::learn<T>(component, at);
}

// The component as a T, once isKindOf<T> has said it is one.
template <class T>
T* asKind(Component* component) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(component);
  else
    return dynamic_cast<T*>(component);
}

}  // namespace sp
