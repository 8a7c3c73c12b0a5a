#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/registry.h"

namespace sp {

// Whether a component is a T (T itself or a type derived from it), as dynamic_cast answers. A
// component's type is the registered type it was created as, so the answer is asked of
// dynamic_cast once per registered type and kept: looking components up by type runs every frame.
template <class T>
bool isKindOf(const Component& component) {
  enum : std::uint8_t { kUnknown, kNo, kYes };
  static std::vector<std::uint8_t> known;  // by TypeDesc::index
  const std::size_t at = component.type().index;
  if (at == TypeDesc::kNotRegistered) return dynamic_cast<const T*>(&component) != nullptr;
  if (at >= known.size()) known.resize(at + 1, kUnknown);
  if (known[at] == kUnknown) known[at] = dynamic_cast<const T*>(&component) ? kYes : kNo;
  return known[at] == kYes;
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
