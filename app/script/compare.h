#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/value.h"

namespace sp::script {

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

std::optional<CompareOp> parseCompareOp(std::string_view word);
const char* compareOpText(CompareOp op);

// How two vectors are told equal: coordinate by coordinate, or as the rotations their Euler
// angles (in degrees) make, so that [0, -90, 0] equals [0, 270, 0].
enum class VectorMeaning { Coordinates, EulerAngles };

// Within this much two vectors agree: each coordinate (or a millionth of it, when that is more),
// or the angle between two rotations in degrees.
inline constexpr double kVectorTolerance = 1e-3;

// Compares what was found with what the script expects. Numbers compare by value (integers
// exactly, decimals within a millionth), texts exactly, true and false only for (in)equality,
// vectors within kVectorTolerance, references by the object they lead to (an empty value stands
// for no object). Returns an error text when the two cannot be compared; otherwise sets `holds`.
std::string compareValues(const Value& found, CompareOp op, const Value& expected, bool& holds,
                          VectorMeaning vectors = VectorMeaning::Coordinates);

// A value as failure messages show it: decimals in their shortest form, texts in quotes,
// vectors as [x, y, z].
std::string describeValue(const Value& value);

// "500" for ==, "!= 500", "< 500" and so on: the expectation as failure messages show it.
std::string describeExpectation(CompareOp op, const Value& expected);

}  // namespace sp::script
