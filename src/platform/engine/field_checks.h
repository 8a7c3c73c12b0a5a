#pragma once

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include <string>
#include <type_traits>

namespace sp {

// Checks for TypeBuilder::field(name, member, check): each gives an error text for a value the
// field refuses, nothing for one it takes.

// Sizes, radii and lengths: 0 or more.
struct NotNegative {
  std::string operator()(float v) const {
    return v >= 0 ? std::string() : fmt::format("{} is negative; expected 0 or more", v);
  }
  std::string operator()(const glm::vec3& v) const {
    if (v.x >= 0 && v.y >= 0 && v.z >= 0) return {};
    return fmt::format("[{}, {}, {}] has a negative entry; expected 0 or more", v.x, v.y, v.z);
  }
};

// An enum field takes only the values from its first to `last`.
template <class E>
struct EnumUpTo {
  static_assert(std::is_enum_v<E>);
  E last;
  std::string operator()(E v) const {
    using Raw = std::underlying_type_t<E>;
    const auto raw = static_cast<long long>(static_cast<Raw>(v));
    const auto top = static_cast<long long>(static_cast<Raw>(last));
    if (raw >= 0 && raw <= top) return {};
    return fmt::format("{} is not one of the values 0 to {}", raw, top);
  }
};

}  // namespace sp
