#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/value.h"

namespace sp::script {

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

std::optional<CompareOp> parseCompareOp(std::string_view word);
const char* compareOpText(CompareOp op);

// Compares what was found with what the script expects. Numbers compare by value (integers
// exactly, decimals within a millionth), texts exactly, true and false only for (in)equality.
// Returns an error text when the two cannot be compared; otherwise sets `holds`.
std::string compareValues(const Value& found, CompareOp op, const Value& expected, bool& holds);

// A value as failure messages show it: decimals in their shortest form, texts in quotes.
std::string describeValue(const Value& value);

// "500" for ==, "!= 500", "< 500" and so on: the expectation as failure messages show it.
std::string describeExpectation(CompareOp op, const Value& expected);

}  // namespace sp::script
