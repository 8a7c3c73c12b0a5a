#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sp::assetfmt {

// The widest line the canonical form packs a short array or object into.
inline constexpr std::size_t kLineWidth = 100;

// The canonical form of a scene, template or settings file: two-space indent; an array or object
// on one line when it fits, carries no comment and nests at most three levels (a scene object
// with components or children never); the keys of scene objects and of components in one order
// (name, tag, ..., position, rotation, scale, ..., components, children; type, enabled, fields),
// all other keys as written; every comment kept beside the entry it stood beside; numbers and
// strings kept as written. Empty on text that does not parse, with the reason in `error`.
std::optional<std::string> canonicalForm(std::string_view text, std::string& error);

}  // namespace sp::assetfmt
