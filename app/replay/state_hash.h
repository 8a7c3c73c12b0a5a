#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sp {
class Engine;
}

namespace sp::replay {

// Every static field of the game's static classes, one "Class.field value" a line.
std::string staticFieldsText();

// The state a run ended in, as text: the scene, the clocks, every stored setting, every static
// field of the game's static classes, what the ad networks were asked and showed, and each
// visible object's position and label text. Two runs that end alike give the same text.
std::string stateText(Engine& engine);

// The 64-bit FNV-1a hash of a text.
std::uint64_t fnv1a(std::string_view text);

// A 64-bit hash (FNV-1a) of stateText: what the campaign prints and a replay must reach.
std::uint64_t stateHash(Engine& engine);

}  // namespace sp::replay
