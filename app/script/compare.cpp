/*
 * Compares a value found in the game with the one a script expects, and words both for messages.
 * compareValues tries the pairs of kinds in turn, works out whether the found value is less and
 * whether it is equal, and leaves it to one shared function to turn these two answers into the
 * operator's result. Kinds without an order pass `less` as false and refuse operators other than
 * == and != beforehand. Decimals and vectors are compared with a tolerance, the other kinds
 * exactly.
 */
#include "app/script/compare.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace sp::script {
namespace {

constexpr double kRelativeTolerance = 1e-6;

bool isNumber(const Value& v) {
  return v.as<std::int64_t>() || v.as<double>();
}

// Relative for large numbers, absolute below 1: 0.1 stored as a float is off by about 1.5e-9 and
// passes. 2000000.0 and 2000001.0 count as equal too, since the tolerance there is about 2.
bool nearlyEqual(double a, double b) {
  const double scale = std::max({1.0, std::abs(a), std::abs(b)});
  return std::abs(a - b) <= kRelativeTolerance * scale;
}

// Equality wins over order: for 1.0 against 1.0000005 both `less` and `equal` are true, so < fails
// and <= holds.
bool ordered(CompareOp op, bool less, bool equal) {
  switch (op) {
    case CompareOp::Equal:
      return equal;
    case CompareOp::NotEqual:
      return !equal;
    case CompareOp::Less:
      return less && !equal;
    case CompareOp::LessOrEqual:
      return less || equal;
    case CompareOp::Greater:
      return !less && !equal;
    case CompareOp::GreaterOrEqual:
      return !less || equal;
  }
  return false;
}

bool isEquality(CompareOp op) {
  return op == CompareOp::Equal || op == CompareOp::NotEqual;
}

bool sameCoordinates(const glm::vec3& a, const glm::vec3& b) {
  for (int i = 0; i < 3; ++i) {
    // Far from the origin a float cannot hold a thousandth: there its size sets the tolerance.
    const double size = std::max(std::abs(double{a[i]}), std::abs(double{b[i]}));
    const double tolerance = std::max(kVectorTolerance, kRelativeTolerance * size);
    if (std::abs(double{a[i]} - double{b[i]}) > tolerance) return false;
  }
  return true;
}

// Compares the turns, not the three angles: (0, 350, 0) and (0, -10, 0) are the same rotation.
bool sameRotation(const glm::vec3& a, const glm::vec3& b) {
  // The angle of the turn from one to the other, from a form that stays exact for small angles.
  const glm::dquat turn =
      glm::conjugate(glm::dquat(quatFromEuler(a))) * glm::dquat(quatFromEuler(b));
  const double sine = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z);
  // A quaternion and its negative are the same turn, so the sign of w is dropped; otherwise equal
  // rotations could come out 360 degrees apart.
  const double degrees = glm::degrees(2 * std::atan2(sine, std::abs(turn.w)));
  return degrees <= kVectorTolerance;
}

// The object a reference leads to; nullptr for an empty value or a reference to nothing.
// Returns false when the value is no reference at all.
bool referencedObject(const Value& v, const GameObject*& out) {
  out = nullptr;
  if (v.empty()) return true;
  if (const auto* o = v.as<Handle<GameObject>>()) {
    out = o->get();
    return true;
  }
  if (const auto* c = v.as<Handle<Component>>()) {
    // A component stands for its object, so two components of one object compare as equal.
    if (const Component* component = c->get()) out = &component->gameObject();
    return true;
  }
  return false;
}

}  // namespace

std::optional<CompareOp> parseCompareOp(std::string_view word) {
  if (word == "==") return CompareOp::Equal;
  if (word == "!=") return CompareOp::NotEqual;
  if (word == "<") return CompareOp::Less;
  if (word == "<=") return CompareOp::LessOrEqual;
  if (word == ">") return CompareOp::Greater;
  if (word == ">=") return CompareOp::GreaterOrEqual;
  return std::nullopt;
}

const char* compareOpText(CompareOp op) {
  switch (op) {
    case CompareOp::Equal:
      return "==";
    case CompareOp::NotEqual:
      return "!=";
    case CompareOp::Less:
      return "<";
    case CompareOp::LessOrEqual:
      return "<=";
    case CompareOp::Greater:
      return ">";
    case CompareOp::GreaterOrEqual:
      return ">=";
  }
  return "?";
}

// The returned text says whether the two can be compared at all; `holds` carries the answer and
// stays false on an error.
std::string compareValues(const Value& found, CompareOp op, const Value& expected, bool& holds,
                          VectorMeaning vectors) {
  holds = false;
  if (isNumber(found) && isNumber(expected)) {
    const auto* fi = found.as<std::int64_t>();
    const auto* ei = expected.as<std::int64_t>();
    // Two integers are compared exactly, however large; with a double on either side both become
    // doubles and the tolerance applies.
    if (fi && ei) {
      holds = ordered(op, *fi < *ei, *fi == *ei);
    } else {
      double f = 0, e = 0;
      found.toNumber(f);
      expected.toNumber(e);
      holds = ordered(op, f < e, nearlyEqual(f, e));
    }
    return {};
  }
  const auto* fb = found.as<bool>();
  const auto* eb = expected.as<bool>();
  if (fb && eb) {
    if (!isEquality(op)) return "true and false can only be compared with == or !=";
    holds = ordered(op, false, *fb == *eb);
    return {};
  }
  const auto* fv = found.as<glm::vec3>();
  const auto* ev = expected.as<glm::vec3>();
  if (fv && ev) {
    if (!isEquality(op)) return "vectors can only be compared with == or !=";
    const bool same =
        vectors == VectorMeaning::EulerAngles ? sameRotation(*fv, *ev) : sameCoordinates(*fv, *ev);
    holds = ordered(op, false, same);
    return {};
  }
  const GameObject* fo = nullptr;
  const GameObject* eo = nullptr;
  // Two empty values, or an empty one and a reference to nothing, meet here as null pointers and
  // are equal.
  if (referencedObject(found, fo) && referencedObject(expected, eo)) {
    if (!isEquality(op)) return "references can only be compared with == or !=";
    holds = ordered(op, false, fo == eo);
    return {};
  }
  const auto* fs = found.as<std::string>();
  const auto* es = expected.as<std::string>();
  if (fs && es) {
    if (!isEquality(op)) return "texts can only be compared with == or !=";
    holds = ordered(op, false, *fs == *es);
    return {};
  }
  // Different kinds are never equal; anything else cannot be told.
  if (op == CompareOp::Equal) return {};
  // != ends here as well: a number against a text is an error, not a check that holds.
  return fmt::format("{} cannot be compared with {}", describeValue(found),
                     describeValue(expected));
}

std::string describeValue(const Value& value) {
  if (const auto* d = value.as<double>()) {
    // Most decimals come from float fields: show them as the float they are.
    const auto asFloat = static_cast<float>(*d);
    // 0.1 from a float field is about 0.10000000149 as a double; it survives the trip through
    // float and is shown as 0.1. A double that does not is cut to seven digits.
    if (std::isfinite(asFloat) && static_cast<double>(asFloat) == *d)
      return fmt::format("{}", asFloat);
    return fmt::format("{:.7g}", *d);
  }
  if (const auto* v = value.as<glm::vec3>()) return fmt::format("[{}, {}, {}]", v->x, v->y, v->z);
  if (value.empty()) return "none";
  return value.describe();
}

// The operator is left out for ==, which gives "expected 3" but "expected < 3" in a message.
std::string describeExpectation(CompareOp op, const Value& expected) {
  if (op == CompareOp::Equal) return describeValue(expected);
  return fmt::format("{} {}", compareOpText(op), describeValue(expected));
}

}  // namespace sp::script
