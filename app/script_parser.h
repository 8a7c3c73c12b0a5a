#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/value.h"

namespace sp::script {

// Splits a script line into words at spaces outside double quotes; quotes stay in the words.
// Returns an error text (a quote left open), empty on success.
std::string splitWords(std::string_view line, std::vector<std::string>& out);

// A word written as "text" (with \" and \\ inside) gives its text; a bare word is taken as is.
// Returns an error text, empty on success.
std::string unquote(std::string_view word, std::string& out);

// An integer, a decimal, true, false or "text".
std::string parseValue(std::string_view word, Value& out);

// A path as written in a script line.
struct Path {
  enum class Kind {
    Member,       // TYPE.FIELD..., TYPE#NAME.FIELD...
    Object,       // object "NAME".SEGMENT...
    Store,        // store.KEY
    StoreExists,  // store.KEY exists
    TimeScale,    // time.scale
    TimeGame,     // time.game
    AudioPaused,  // audio.paused
    Scene,        // scene
  };
  Kind kind = Kind::Member;
  std::string head;                       // type name, object name or store key
  std::optional<std::string> objectName;  // NAME of TYPE#NAME
  std::vector<std::string> segments;      // what follows the head, in order
  std::string text;                       // the words of the path, for messages
};

// Reads one path from words[pos], and the word after it for `object` and `exists`; pos moves
// past what was read. Returns an error text, empty on success.
std::string parsePath(const std::vector<std::string>& words, std::size_t& pos, Path& out);

}  // namespace sp::script
