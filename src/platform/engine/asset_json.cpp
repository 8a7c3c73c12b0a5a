/*
 * Turns asset files into JSON documents and quotes JSON in error messages. Reading, parsing and
 * the depth check run in that order, and the first failure fills the error and ends the work.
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

// Writes depth first and checks the length before each value, so a huge document costs little. The
// limit is soft: one long string is still added whole, and jsonExcerpt trims the result.
void appendExcerpt(const nlohmann::json& value, std::size_t maxChars, int depth, std::string& out) {
  if (out.size() > maxChars) return;
  if (!value.is_structured()) {
    out += value.dump();
    return;
  }
  const bool isArray = value.is_array();
  out += isArray ? '[' : '{';
  // The outermost value has depth 0, so a non-empty container inside eight others is shown as
  // [...] or {...}, which bounds the recursion.
  if (depth >= 8 && !value.empty()) {
    out += "...";
  } else {
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (out.size() > maxChars) break;
      if (!first) out += ", ";
      first = false;
      if (!isArray) out += nlohmann::json(it.key()).dump() + ": ";
      appendExcerpt(*it, maxChars, depth + 1, out);
    }
  }
  out += isArray ? ']' : '}';
}

}  // namespace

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
    error = fmt::format("{}: not valid JSON: {}", label, reason);
    return std::nullopt;
  }
  // Checked here so that later recursive walks of the document have a bounded depth.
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
  // An empty file gives an empty text, not an error here; parseAssetJson then rejects it as
  // invalid JSON.
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

std::optional<nlohmann::json> readAssetJson(const std::filesystem::path& file,
                                            const std::string& label, std::string& error) {
  const auto text = readAssetText(file, label, error);
  if (!text) return std::nullopt;
  return parseAssetJson(*text, label, error);
}

// Only arrays and objects count, the outermost as level 1: [[1]] has two levels, so it is deeper
// than a limit of 1 but not of 2. The explicit stack keeps deep input off the call stack.
bool jsonDeeperThan(const nlohmann::json& value, int limit) {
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
  if (name.empty() || name.front() == '.') return false;
  // The colon rules out drive prefixes such as C: along with the path separators.
  if (name.find_first_of("/\\:") != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  // Refuses two dots in a row anywhere, so a..b fails as well.
  return name.find("..") == std::string_view::npos;
}

}  // namespace sp
