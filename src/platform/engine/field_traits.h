/*
 * Converts component fields between their C++ types, the engine's Value and scene JSON.
 * FieldTraits is chosen by field type at compile time; toValue cannot fail, while fromValue and
 * fromJson return an error text that is empty on success. Numbers and enums share the range checks
 * in detail, and lists apply the traits of their element type entry by entry. References in JSON
 * go through the RefResolver passed in, so the objects they name must be resolvable by then.
 * fieldKindName builds the type's recorded name from the same traits.
 */
#pragma once

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/asset_json.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"

namespace sp {

namespace detail {

inline std::string describeJson(const nlohmann::json& json) {
  return jsonExcerpt(json);
}

template <class T>
std::string numberFromJson(const nlohmann::json& json, T& out) {
  if (!json.is_number()) return fmt::format("expected a number, found {}", describeJson(json));
  if constexpr (std::is_integral_v<T>) {
    // The JSON type decides, not the value: 3.0 is stored as a float and refused for an integer
    // field, although numberFromValue accepts it.
    if (!json.is_number_integer())
      return fmt::format("expected an integer, found {}", describeJson(json));
    // Values above the signed 64-bit maximum must be caught before the signed read below, which
    // would turn 18446744073709551615 into -1.
    if (json.is_number_unsigned() &&
        json.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return fmt::format("integer {} out of range", describeJson(json));
    const auto v = json.get<std::int64_t>();
    // Refuses what the cast would wrap: for an 8-bit unsigned field, 300 would become 44.
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
      return fmt::format("integer {} out of range", v);
    out = static_cast<T>(v);
  } else {
    const auto v = json.get<double>();
    // Tested as double before narrowing, because casting a double beyond the float range is
    // undefined; 1e39 is refused for a float field.
    if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<T>::max()))
      return fmt::format("number {} out of range", describeJson(json));
    out = static_cast<T>(v);
  }
  return {};
}

template <class T>
std::string numberFromValue(const Value& value, T& out) {
  double number = 0;
  if (!value.toNumber(number)) return fmt::format("expected a number, found {}", value.describe());
  if constexpr (std::is_integral_v<T>) {
    // A Value hands over its number as a double, so whole numbers are recognised by value and 3.0
    // passes. NaN differs from itself and is refused here; infinity gets through to the range
    // test.
    if (number != std::floor(number)) return fmt::format("expected an integer, found {}", number);
    // The bounds as exact doubles: [min, max + 1).
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    // The 64-bit signed maximum has no exact double, so the upper bound is taken as -min and
    // excluded. With 32 bits the range is [-2147483648, 2147483648): 2147483647 passes and
    // 2147483648 does not.
    const double high =
        std::is_signed_v<T> ? -low : static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (!(number >= low && number < high)) return fmt::format("integer {} out of range", number);
  } else {
    if (!std::isfinite(number) ||
        std::abs(number) > static_cast<double>(std::numeric_limits<T>::max()))
      return fmt::format("number {} out of range", number);
  }
  out = static_cast<T>(number);
  return {};
}

}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  // bool counts as arithmetic in C++ and is excluded by name above; its own traits take true and
  // false but no numbers.
  static constexpr const char* kind = std::is_integral_v<T> ? "int" : "float";
  static Value toValue(const T& v) {
    if constexpr (std::is_integral_v<T>)
      return Value(static_cast<std::int64_t>(v));
    else
      return Value(static_cast<double>(v));
  }
  static std::string fromValue(const Value& v, T& out) { return detail::numberFromValue(v, out); }
  static std::string fromJson(const nlohmann::json& j, T& out, const RefResolver&) {
    return detail::numberFromJson(j, out);
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  // Only the range of the underlying type is checked, so 7 is accepted for an int-based enum with
  // three values. A field that needs tighter limits adds a check such as EnumUpTo.
  static constexpr const char* kind = "enum";
  using Raw = std::underlying_type_t<T>;
  static Value toValue(const T& v) { return Value(static_cast<std::int64_t>(v)); }
  static std::string fromValue(const Value& v, T& out) {
    // Read into a raw number first, so out keeps its old value when the conversion fails.
    Raw raw{};
    auto error = detail::numberFromValue(v, raw);
    if (error.empty()) out = static_cast<T>(raw);
    return error;
  }
  static std::string fromJson(const nlohmann::json& j, T& out, const RefResolver&) {
    Raw raw{};
    auto error = detail::numberFromJson(j, raw);
    if (error.empty()) out = static_cast<T>(raw);
    return error;
  }
};

template <>
struct FieldTraits<bool> {
  static constexpr const char* kind = "bool";
  static Value toValue(const bool& v) { return Value(v); }
  static std::string fromValue(const Value& v, bool& out) {
    // No conversion from numbers: a Value holding 1 is an error, not true.
    if (const bool* b = v.as<bool>()) {
      out = *b;
      return {};
    }
    return fmt::format("expected true or false, found {}", v.describe());
  }
  static std::string fromJson(const nlohmann::json& j, bool& out, const RefResolver&) {
    if (!j.is_boolean())
      return fmt::format("expected true or false, found {}", detail::describeJson(j));
    out = j.get<bool>();
    return {};
  }
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* kind = "text";
  static Value toValue(const std::string& v) { return Value(v); }
  static std::string fromValue(const Value& v, std::string& out) {
    if (const auto* s = v.as<std::string>()) {
      out = *s;
      return {};
    }
    return fmt::format("expected a text, found {}", v.describe());
  }
  static std::string fromJson(const nlohmann::json& j, std::string& out, const RefResolver&) {
    if (!j.is_string()) return fmt::format("expected a text, found {}", detail::describeJson(j));
    out = j.get<std::string>();
    return {};
  }
};

template <>
struct FieldTraits<glm::vec3> {
  static constexpr const char* kind = "vector";
  static Value toValue(const glm::vec3& v) { return Value(v); }
  static std::string fromValue(const Value& v, glm::vec3& out) {
    if (const auto* p = v.as<glm::vec3>()) {
      out = *p;
      return {};
    }
    return fmt::format("expected a vector, found {}", v.describe());
  }
  static std::string fromJson(const nlohmann::json& j, glm::vec3& out, const RefResolver&) {
    if (!j.is_array() || j.size() != 3)
      return fmt::format("expected [x, y, z], found {}", detail::describeJson(j));
    // Entries go straight into out, so after an error it may hold a mix of old and new numbers and
    // should not be used.
    for (int i = 0; i < 3; ++i)
      if (auto error = detail::numberFromJson(j[i], out[i]); !error.empty()) return error;
    return {};
  }
};

template <>
struct FieldTraits<glm::vec2> {
  static constexpr const char* kind = "vector2";
  // Value carries a two-part vector as a three-part one: (1, 2) travels as (1, 2, 0). Reading back
  // drops z, so (1, 2, 5) also gives (1, 2).
  static Value toValue(const glm::vec2& v) { return Value(glm::vec3(v, 0)); }
  static std::string fromValue(const Value& v, glm::vec2& out) {
    if (const auto* p = v.as<glm::vec3>()) {
      out = {p->x, p->y};
      return {};
    }
    return fmt::format("expected a vector, found {}", v.describe());
  }
  static std::string fromJson(const nlohmann::json& j, glm::vec2& out, const RefResolver&) {
    if (!j.is_array() || j.size() != 2)
      return fmt::format("expected [x, y], found {}", detail::describeJson(j));
    for (int i = 0; i < 2; ++i)
      if (auto error = detail::numberFromJson(j[i], out[i]); !error.empty()) return error;
    return {};
  }
};

// Object references are written as an object path or the object's id in the file; null leaves
// them empty.
template <>
struct FieldTraits<Handle<GameObject>> {
  static constexpr const char* kind = "object";
  static Value toValue(const Handle<GameObject>& v) { return Value(v); }
  static std::string fromValue(const Value& v, Handle<GameObject>& out) {
    if (const auto* h = v.as<Handle<GameObject>>()) {
      out = *h;
      return {};
    }
    // An empty Value clears the reference, as null does in JSON; any other kind of value is an
    // error.
    if (v.empty()) {
      out = {};
      return {};
    }
    return fmt::format("expected an object, found {}", v.describe());
  }
  static std::string fromJson(const nlohmann::json& j, Handle<GameObject>& out,
                              const RefResolver& refs) {
    if (j.is_null()) {
      out = {};
      return {};
    }
    std::string error;
    GameObject* target = refs(j, error);
    // The resolver has to fill error whenever it returns null, because an empty text here would
    // count as success and leave out unchanged.
    if (!target) return error;
    out = Handle<GameObject>(target);
    return {};
  }
};

// Component references name the object that carries the component (by path or id).
template <class T>
struct FieldTraits<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  // T must be a complete type wherever these traits are used, since the base class test above
  // needs its definition.
  static constexpr const char* kind = "component";
  // The handle is widened to the Component base, so a Value does not record T; fromValue has to
  // recover it with a cast.
  static Value toValue(const Handle<T>& v) { return Value(Handle<Component>(v)); }
  static std::string fromValue(const Value& v, Handle<T>& out) {
    if (v.empty()) {
      out = {};
      return {};
    }
    if (const auto* h = v.as<Handle<Component>>()) {
      // The cast fails for a component of another type and for a handle whose get() gives null;
      // both end in the error below.
      if (auto* t = dynamic_cast<T*>(h->get())) {
        out = Handle<T>(t);
        return {};
      }
    }
    // A plain object is accepted too and stands for the T component it carries.
    if (const auto* o = v.as<Handle<GameObject>>()) {
      if (GameObject* object = o->get(); object && object->getComponent<T>()) {
        out = Handle<T>(object->getComponent<T>());
        return {};
      }
    }
    return fmt::format("expected a component reference, found {}", v.describe());
  }
  static std::string fromJson(const nlohmann::json& j, Handle<T>& out, const RefResolver& refs) {
    if (j.is_null()) {
      out = {};
      return {};
    }
    std::string error;
    GameObject* target = refs(j, error);
    if (!target) return error;
    T* component = target->getComponent<T>();
    // An id alone tells the reader little, so this message adds the object's name; a path already
    // identifies the object.
    if (!component && j.is_number_integer())
      return fmt::format("object {} (\"{}\") carries no component of the referenced kind",
                         detail::describeJson(j), target->name());
    if (!component)
      return fmt::format("object {} carries no component of the referenced kind",
                         detail::describeJson(j));
    out = Handle<T>(component);
    return {};
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr const char* kind = "array";
  static Value toValue(const std::vector<T>& v) {
    std::vector<Value> out;
    out.reserve(v.size());
    for (const T& item : v) out.push_back(FieldTraits<T>::toValue(item));
    return Value(std::move(out));
  }
  static std::string fromValue(const Value& v, std::vector<T>& out) {
    const auto* items = v.as<std::vector<Value>>();
    if (!items) return fmt::format("expected a list, found {}", v.describe());
    // Filled aside and moved at the end, so a bad entry leaves the field's old list whole. T
    // cannot be bool here, because the elements of vector<bool> do not bind to bool&.
    std::vector<T> result(items->size());
    for (std::size_t i = 0; i < items->size(); ++i)
      if (auto error = FieldTraits<T>::fromValue((*items)[i], result[i]); !error.empty())
        return fmt::format("entry {}: {}", i, error);
    out = std::move(result);
    return {};
  }
  static std::string fromJson(const nlohmann::json& j, std::vector<T>& out,
                              const RefResolver& refs) {
    if (!j.is_array()) return fmt::format("expected a list, found {}", detail::describeJson(j));
    std::vector<T> result(j.size());
    // The index is put in front of the entry's own error, so nested lists read like "entry 1:
    // entry 0: ...".
    for (std::size_t i = 0; i < j.size(); ++i)
      if (auto error = FieldTraits<T>::fromJson(j[i], result[i], refs); !error.empty())
        return fmt::format("entry {}: {}", i, error);
    out = std::move(result);
    return {};
  }
};

namespace detail {
// void marks a type that is not a list; the specialisation below supplies the element type for
// vectors.
template <class T>
struct ListElement {
  using type = void;
};
template <class T>
struct ListElement<std::vector<T>> {
  using type = T;
};
}  // namespace detail

// The kind registrations record ("int", "object[]", ...). Computed on each call: registrations
// run during static initialisation, before any static of a template could be relied on.
template <class T>
std::string fieldKindName() {
  using Element = typename detail::ListElement<T>::type;
  // Recursion adds one pair of brackets per level: a vector of vectors of int gives "int[][]". The
  // "array" kind of the vector traits is not used here. The branch must be constexpr, since void
  // has no traits to name.
  if constexpr (!std::is_void_v<Element>)
    return fieldKindName<Element>() + "[]";
  else
    return FieldTraits<T>::kind;
}

}  // namespace sp
