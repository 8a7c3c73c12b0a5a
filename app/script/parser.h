#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/value.h"

namespace sp::script {

// Splits a script line into words at spaces outside double quotes and square brackets; quotes
// and brackets stay in the words. Returns an error text (a quote or bracket left open), empty on
// success.
std::string splitWords(std::string_view line, std::vector<std::string>& out);

// A word written as "text" (with \" and \\ inside) gives its text; a bare word is taken as is.
// Returns an error text, empty on success.
std::string unquote(std::string_view word, std::string& out);

// An integer, a decimal, true, false, "text" or a vector [x, y, z] (a missing z is 0).
std::string parseValue(std::string_view word, Value& out);

// Scene names are file names inside the scenes folder, never a way out of it.
bool isSceneName(std::string_view name);

// A path as written in a script line.
struct Path {
  enum class Kind {
    Member,        // TYPE.FIELD..., TYPE#NAME.FIELD...
    Object,        // object "NAME".SEGMENT...
    Store,         // store.KEY
    StoreExists,   // store.KEY exists
    TimeScale,     // time.scale
    TimeGame,      // time.game
    AudioPaused,   // audio.paused
    Scene,         // scene
    ObjectExists,  // object "NAME" exists
    StoreSaves,    // store.saves
    OpenedUrl,     // app.openedUrl
    ClockUtc,      // clock.utc
    Ads,           // ads.WHAT... (the simulated ad networks' record)
    Input,         // input.axis "NAME", input.button "NAME", input.joystick.AXIS
  };
  Kind kind = Kind::Member;
  std::string head;                       // type name, object name, store key or ads path
  std::optional<std::string> objectName;  // NAME of TYPE#NAME
  std::vector<std::string> segments;      // what follows the head, in order
  std::optional<std::string> parameter;  // NAME of a path ending in .bool "NAME" or .trigger "NAME"
  std::string text;                      // the words of the path, for messages
};

// Reads one path from words[pos], and the word after it for `object`, `exists` and the parameter
// of .bool and .trigger; pos moves past what was read. Returns an error text, empty on success.
std::string parsePath(const std::vector<std::string>& words, std::size_t& pos, Path& out);

}  // namespace sp::script
