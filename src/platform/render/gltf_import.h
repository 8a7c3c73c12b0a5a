#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sp::render {

// A glTF model turned into an OGRE mesh: one submesh per mesh primitive, with a skeleton of one
// bone per node when the model animates or has parts (so every node can be posed: a machine's
// joints, a car's doors), and its clips as skeleton animations.
struct ImportedModel {
  std::string mesh;  // the OGRE mesh's name
  bool skeletal = false;
  std::vector<std::string> clips;
  std::vector<std::string> bones;                              // one per node, when skeletal
  std::map<std::string, std::vector<unsigned>> nodeSubmeshes;  // node name -> submesh indices
  std::vector<std::string> submeshMaterials;                   // the model's material per submesh
};

// Loads the model as the OGRE mesh `name` (with its materials and skeleton); nothing, with the
// reason in `error`, when the file is missing or broken or holds no triangles.
std::optional<ImportedModel> importModel(const std::filesystem::path& file, const std::string& name,
                                         std::string& error);

}  // namespace sp::render
