/*
 * Loads asset files as JSON and reports failures in an error string that starts with the caller's
 * label. readAssetJson chains readAssetText and parseAssetJson, and the latter refuses documents
 * that jsonDeeperThan finds too deep. The excerpt and escaping helpers keep quoted content in
 * messages short and readable, and the name check works on text alone, without touching the disk.
 */
#include "platform/engine/asset_json.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

namespace sp {
namespace {

// The parser quotes the text it stopped at, which can be a whole long line.
constexpr std::size_t kMaxReason = 200;

// The length of the valid UTF-8 sequence starting at `at`, or 0 when the bytes there are not one.
std::size_t utf8SequenceAt(std::string_view text, std::size_t at) {
  // Plain char may be signed, in which case bytes from 0x80 up would compare as negative numbers.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could start only overlong forms of ASCII. Like stray
  // continuation bytes, they end in the return of 0 below.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // Has to come before the reads below, since a sequence cut off by the end of the text would be
  // read past its end.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

void appendExcerpt(const nlohmann::json& value, std::size_t maxChars, int depth, std::string& out) {
  // The limit is tested between pieces, and a scalar is written whole, so `out` can end up longer
  // than maxChars. jsonExcerpt makes the final cut.
  if (out.size() > maxChars) return;
  if (!value.is_structured()) {
    out += value.dump();
    return;
  }
  const bool isArray = value.is_array();
  out += isArray ? '[' : '{';
  // Bounds the recursion: a filled array at depth 8 is written as [...], while an empty one still
  // appears as [].
  if (depth >= 8 && !value.empty()) {
    out += "...";
  } else {
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (out.size() > maxChars) break;
      if (!first) out += ", ";
      first = false;
      // Wrapping the key in a JSON value makes dump() add the quotes and escapes.
      if (!isArray) out += nlohmann::json(it.key()).dump() + ": ";
      appendExcerpt(*it, maxChars, depth + 1, out);
    }
  }
  out += isArray ? ']' : '}';
}

}  // namespace

std::string escapeInvalidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t length = utf8SequenceAt(text, at); length > 0) {
      out.append(text.substr(at, length));
      at += length;
    } else {
      out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[at]));
      // Skipping a single byte keeps what follows a broken lead: the bytes C3 41 come out as \xC3
      // and then A.
      ++at;
    }
  }
  return out;
}

std::optional<nlohmann::json> parseAssetJson(std::string_view text, const std::string& label,
                                             std::string& error) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text.begin(), text.end(), nullptr,
                                     /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    // Number overflow ("1e999") arrives as an out-of-range error, not a parse error.
    std::string reason = e.what();
    if (reason.size() > kMaxReason) reason = reason.substr(0, kMaxReason) + "...";
    // Escaping follows the cut because the cut can split a multi-byte character, whose leftover
    // bytes are then written as \xNN.
    reason = escapeInvalidUtf8(reason);
    error = fmt::format("{}: not valid JSON: {}", label, reason);
    return std::nullopt;
  }
  // The outermost container counts as level 1, so 256 nested containers pass and a 257th is
  // refused.
  if (jsonDeeperThan(document, kMaxJsonDepth)) {
    error = fmt::format("{}: nested more than {} levels deep", label, kMaxJsonDepth);
    return std::nullopt;
  }
  return document;
}

std::optional<std::string> readAssetText(const std::filesystem::path& file,
                                         const std::string& label, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot be opened", label);
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file inserts nothing, which sets the fail state of `text` but still yields an empty
  // string. The caller gets that string, and parseAssetJson then rejects it.
  text << in.rdbuf();
  return std::move(text).str();
}

std::optional<nlohmann::json> readAssetJson(const std::filesystem::path& file,
                                            const std::string& label, std::string& error) {
  const auto text = readAssetText(file, label, error);
  if (!text) return std::nullopt;
  return parseAssetJson(*text, label, error);
}

bool jsonDeeperThan(const nlohmann::json& value, int limit) {
  // Holds pointers into `value`, which stays unchanged during the walk. Scalar children are not
  // pushed, so the check in the loop matters for a scalar root.
  std::vector<std::pair<const nlohmann::json*, int>> stack{{&value, 1}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    if (!node->is_structured()) continue;
    if (depth > limit) return true;
    for (const auto& child : *node)
      if (child.is_structured()) stack.emplace_back(&child, depth + 1);
  }
  return false;
}

std::string jsonExcerpt(const nlohmann::json& value, std::size_t maxChars) {
  std::string out;
  appendExcerpt(value, maxChars, 0, out);
  if (out.size() > maxChars) {
    out.resize(maxChars);
    out += "...";
  }
  return out;
}

bool isPlainAssetName(std::string_view name) {
  // The leading dot test also covers "." and "..".
  if (name.empty() || name.front() == '.') return false;
  if (name.find_first_of("/\\:") != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  // Refuses two dots in a row anywhere, so "a..b" fails too.
  return name.find("..") == std::string_view::npos;
}

}  // namespace sp
