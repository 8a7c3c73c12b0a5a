/*
 * Reads the node and clip names out of a binary glTF file without loading its meshes or textures.
 * readGlbContents() checks the fixed 20 bytes at the start, then the claimed JSON length against
 * both the header's total and the real file size, and only then reads and parses the chunk. Each
 * failure returns nothing and puts the file and the reason in `error`. On success `error` is left
 * as it was, so the returned optional is what tells the outcome.
 */
#include "platform/packages/glb_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace sp {
namespace {

constexpr std::uint32_t kMagic = 0x46546C67;      // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr std::size_t kHeaderBytes = 12, kChunkHeaderBytes = 8;

// Builds the number byte by byte, so the result does not depend on the machine's byte order: 10 02
// 00 00 (hex) gives 16 + 2 * 256 = 528. The casts come before the shifts, as a byte shifted by 24
// as a signed int could reach the sign bit.
std::uint32_t littleEndian(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A missing list gives no names and no error, as glTF lets a model leave these lists out. Entries
// without a text name are skipped, so a position in the result is not the glTF index.
std::vector<std::string> namesOf(const nlohmann::json& document, const char* list) {
  std::vector<std::string> names;
  const auto found = document.find(list);
  if (found == document.end() || !found->is_array()) return names;
  for (const auto& entry : *found)
    if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
      names.push_back(entry["name"].get<std::string>());
  return names;
}

}  // namespace

bool GlbContents::hasNode(const std::string& name) const {
  return std::find(nodes.begin(), nodes.end(), name) != nodes.end();
}

bool GlbContents::hasClip(const std::string& name) const {
  return std::find(clips.begin(), clips.end(), name) != clips.end();
}

std::optional<GlbContents> readGlbContents(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: no such model file", file.string());
    return std::nullopt;
  }
  std::array<unsigned char, kHeaderBytes + kChunkHeaderBytes> header{};
  in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  if (in.gcount() != static_cast<std::streamsize>(header.size()) ||
      littleEndian(header.data()) != kMagic) {
    error = fmt::format("{}: not a binary glTF model (.glb)", file.string());
    return std::nullopt;
  }
  // Offsets into the 20 bytes: 8 is the length of the whole file, 12 the length of the first
  // chunk, 16 its type.
  const std::uint32_t total = littleEndian(header.data() + 8);
  const std::uint32_t jsonBytes = littleEndian(header.data() + 12);
  const std::uint32_t chunkType = littleEndian(header.data() + 16);
  // A chunk of 100 bytes needs a total of at least 120. The sum is made in 64 bits, because a
  // length near the 32-bit limit would wrap to a small number and pass.
  if (chunkType != kJsonChunk || jsonBytes == 0 ||
      std::uint64_t{jsonBytes} + kHeaderBytes + kChunkHeaderBytes > total) {
    error = fmt::format("{}: the model's first chunk is not a JSON chunk that fits the file",
                        file.string());
    return std::nullopt;
  }
  // The header's lengths are the file's word, not its size: a short file claiming a large chunk
  // is refused before anything that size is allocated.
  std::error_code ec;
  // The overload with an error code does not throw; a failure is treated like a file that is too
  // short.
  const std::uintmax_t fileBytes = std::filesystem::file_size(file, ec);
  if (ec || std::uint64_t{jsonBytes} + kHeaderBytes + kChunkHeaderBytes > fileBytes) {
    error = fmt::format("{}: the model file ends inside its JSON chunk", file.string());
    return std::nullopt;
  }
  std::string text(jsonBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(jsonBytes));
  if (in.gcount() != static_cast<std::streamsize>(jsonBytes)) {
    error = fmt::format("{}: the model file ends inside its JSON chunk", file.string());
    return std::nullopt;
  }
  // With exceptions turned off, broken text comes back as a discarded value, which the next line
  // tests.
  const auto document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    error = fmt::format("{}: the model's JSON chunk does not parse", file.string());
    return std::nullopt;
  }
  GlbContents contents;
  contents.nodes = namesOf(document, "nodes");
  contents.clips = namesOf(document, "animations");
  return contents;
}

}  // namespace sp
