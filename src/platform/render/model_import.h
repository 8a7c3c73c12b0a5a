#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct aiScene;

namespace sp::render {

// A model read from its file into plain data in the renderer's frame (the game's frame mirrored
// in x), everything the renderer needs to make its mesh, skeleton and clips, and nothing that
// needs a window.
struct ModelPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

struct ModelNode {
  std::string name;  // unique in the model ("#N" added to a repeated or empty name)
  int parent = -1;   // index of the parent node, -1 for the root
  ModelPose bind;    // relative to the parent
};

struct ModelBoneWeight {
  std::uint32_t vertex = 0;
  std::uint16_t bone = 0;
  float weight = 0;
};

// One mesh primitive placed by one node: positions and normals already in the model's frame
// (a skinned mesh keeps its own), triangles wound for the mirrored frame.
struct ModelSubmesh {
  std::size_t node = 0;        // index into ModelData::nodes
  std::string material;        // the material's name in the model
  std::string renderMaterial;  // a name unique per model and submesh: "<mesh index>/<material>"
  glm::vec4 baseColour{0.8f, 0.8f, 0.8f, 1.0f};
  glm::vec3 emissive{0.0f};
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec4> colours;  // one per vertex, each channel 0..1; empty without colours
  std::vector<std::uint32_t> indices;
  std::vector<ModelBoneWeight> weights;  // only for a skeletal model
};

struct ModelKey {
  float time = 0;  // seconds
  // Relative to the bone's bind pose.
  glm::vec3 translate{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

struct ModelTrack {
  std::uint16_t bone = 0;
  std::vector<ModelKey> keys;
};

struct ModelClip {
  std::string name;  // unique in the model
  float length = 0;  // seconds, at least a millisecond
  std::vector<ModelTrack> tracks;
};

struct ModelData {
  // One bone per node, when the model animates, is skinned or has parts to pose.
  bool skeletal = false;
  std::vector<ModelNode> nodes;
  std::vector<ModelSubmesh> submeshes;
  std::vector<ModelClip> clips;
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};  // of every vertex placed
};

// More nodes than this cannot each be a bone of the renderer's skeleton.
inline constexpr std::size_t kMaxModelBones = 256;

// Reads a binary glTF model file (.glb); nothing, with the reason in `error` (which names the
// file), when it is missing, not binary glTF or broken, holds no triangles or has too many nodes
// to animate.
std::optional<ModelData> readModel(const std::filesystem::path& file, std::string& error);
// The same from a file's bytes, `hint` its kind for Assimp ("glb"); `label` names it in errors.
std::optional<ModelData> readModelBytes(std::string_view bytes, const char* hint,
                                        const std::string& label, std::string& error);
// The same from a scene Assimp has read.
std::optional<ModelData> modelFromScene(const aiScene& scene, const std::string& label,
                                        std::string& error);

}  // namespace sp::render
