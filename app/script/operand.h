#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/value.h"

namespace sp {
class Engine;
}

namespace sp::script {

// What a script compares with or writes: a value, `none` (a reference to nothing) or
// `object "NAME"` (the object of that name, found when the line runs).
struct Operand {
  Value value;
  std::optional<std::string> objectName;
};

// Reads one operand from words[pos] (two words for `object "NAME"`); pos moves past it.
// Returns an error text, empty on success.
std::string parseOperand(const std::vector<std::string>& words, std::size_t& pos, Operand& out);

// The value the operand stands for now. Returns an error text, empty on success.
std::string resolveOperand(Engine& engine, const Operand& operand, Value& out);

}  // namespace sp::script
