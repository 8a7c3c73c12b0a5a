/*
 * Decides whether a found value meets a script's expectation, and words both for failure messages.
 * compareValues picks a rule by the kinds of the two values, reduces them to "less" and "equal",
 * and lets ordered() apply the operator. An error text means the comparison makes no sense, which
 * is different from one that simply does not hold.
 */
#include "app/script_compare.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sp::script {
namespace {

constexpr double kRelativeTolerance = 1e-6;

bool isNumber(const Value& v) {
  return v.as<std::int64_t>() || v.as<double>();
}

// The tolerance grows with the larger magnitude but never falls below one millionth. So 0 equals
// 0.0000005, and 1000000.0 equals 1000000.5, where the tolerance is about 1.
bool nearlyEqual(double a, double b) {
  const double scale = std::max({1.0, std::abs(a), std::abs(b)});
  return std::abs(a - b) <= kRelativeTolerance * scale;
}

// Both flags can be true for decimals that nearly match, and then equality wins: < and > fail
// while <= and >= hold.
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

std::string compareValues(const Value& found, CompareOp op, const Value& expected, bool& holds) {
  holds = false;
  if (isNumber(found) && isNumber(expected)) {
    const auto* fi = found.as<std::int64_t>();
    const auto* ei = expected.as<std::int64_t>();
    if (fi && ei) {
      // Two integers are compared without tolerance, so 1000000 and 1000001 differ here, though as
      // decimals they would count as equal.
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
  const auto* fs = found.as<std::string>();
  const auto* es = expected.as<std::string>();
  if (fs && es) {
    if (!isEquality(op)) return "texts can only be compared with == or !=";
    holds = ordered(op, false, *fs == *es);
    return {};
  }
  // Different kinds are never equal; anything else cannot be told.
  if (op == CompareOp::Equal) return {};
  // != between different kinds also ends here as an error, so an expectation written with the
  // wrong kind cannot pass unnoticed.
  return fmt::format("{} cannot be compared with {}", describeValue(found),
                     describeValue(expected));
}

std::string describeValue(const Value& value) {
  if (const auto* d = value.as<double>()) {
    // Most decimals come from float fields: show them as the float they are.
    const auto asFloat = static_cast<float>(*d);
    // A float field holding 0.1 becomes 0.10000000149 as a double; formatted as a float it reads
    // 0.1 again. Doubles that no float matches exactly get seven significant digits.
    if (std::isfinite(asFloat) && static_cast<double>(asFloat) == *d)
      return fmt::format("{}", asFloat);
    return fmt::format("{:.7g}", *d);
  }
  return value.describe();
}

std::string describeExpectation(CompareOp op, const Value& expected) {
  if (op == CompareOp::Equal) return describeValue(expected);
  return fmt::format("{} {}", compareOpText(op), describeValue(expected));
}

}  // namespace sp::script
