#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sp {

// Deeper documents are refused: no scene needs them, and printing or walking them could
// exhaust the stack.
inline constexpr int kMaxJsonDepth = 256;

// Parses the JSON of an asset file (scene, template, settings); `//` and `/* */` comments are
// allowed. Empty on failure, with the reason in `error` (prefixed by `label`).
std::optional<nlohmann::json> parseAssetJson(std::string_view text, const std::string& label,
                                             std::string& error);
// Reads a file whole; the error says when it cannot be opened.
std::optional<std::string> readAssetText(const std::filesystem::path& file,
                                         const std::string& label, std::string& error);
// Reads and parses a file; the error says when it cannot be opened.
std::optional<nlohmann::json> readAssetJson(const std::filesystem::path& file,
                                            const std::string& label, std::string& error);

// Whether the value nests deeper than `limit` arrays and objects (walked without recursion).
bool jsonDeeperThan(const nlohmann::json& value, int limit);

// The start of a value as JSON text, cut after about `maxChars` characters ("..." marks the
// cut), for error messages that quote what they refuse.
// `text` with every byte that is not part of valid UTF-8 written as \xNN, so that a message
// quoting a broken file stays readable text.
std::string escapeInvalidUtf8(std::string_view text);

std::string jsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 60);

// A template or scene name: a plain file name without folders, "..", a leading dot or a root.
bool isPlainAssetName(std::string_view name);

}  // namespace sp
