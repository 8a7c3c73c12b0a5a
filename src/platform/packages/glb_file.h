#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sp {

// What a binary glTF model names: its nodes (meshes' places, bones, the joints a game turns) and
// its animation clips. Read from the file's JSON chunk alone, without a model loader.
struct GlbContents {
  std::vector<std::string> nodes;
  std::vector<std::string> clips;
  bool hasNode(const std::string& name) const;
  bool hasClip(const std::string& name) const;
};

// The contents, or nothing with the reason in `error` (missing file, not a binary glTF, a broken
// header or JSON chunk).
std::optional<GlbContents> readGlbContents(const std::filesystem::path& file, std::string& error);

}  // namespace sp
