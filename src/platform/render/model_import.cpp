/*
 * Reads a binary glTF model through Assimp into plain ModelData, mirrored in x on the way.
 * readModel and readModelBytes first check the sizes the container claims, then let Assimp parse
 * it and pass the scene by way of readImported to modelFromScene. That flattens the node tree into
 * a list, and submeshes, vertex weights and clip tracks then refer to nodes by their index in it.
 * The scene belongs to the local importer, so what the result needs is copied out before the
 * importer goes. A failure gives an empty result with the reason in `error`.
 */
#include "platform/render/model_import.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <fmt/format.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace sp::render {
namespace {

// readVertices relies on these: it takes faces of three indices alone, and normals are generated
// for meshes that come without them.
constexpr unsigned kImportSteps = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                  aiProcess_GenSmoothNormals | aiProcess_LimitBoneWeights |
                                  aiProcess_ValidateDataStructure;

// The models are authored in the game's frame (x right, y up, z ahead); the renderer's is the
// mirror image in x. A point goes over as M p, a transform as M T M, with M = diag(-1, 1, 1).
aiMatrix4x4 mirrored(const aiMatrix4x4& m) {
  // M on the left negates the first row and M on the right the first column, so a1 is negated
  // twice and keeps its sign. A translation of 2 along x becomes -2. The bottom row stays as it
  // is, being 0 0 0 1 in a node transform.
  aiMatrix4x4 out = m;
  out.a2 = -m.a2;
  out.a3 = -m.a3;
  out.a4 = -m.a4;
  out.b1 = -m.b1;
  out.c1 = -m.c1;
  return out;
}

aiVector3D mirrored(const aiVector3D& v) {
  return {-v.x, v.y, v.z};
}

glm::vec3 toVec(const aiVector3D& v) {
  return {v.x, v.y, v.z};
}

// Mirroring on both sides leaves the determinant's sign alone, so a mirrored transform gains no
// negative scale here.
ModelPose decompose(const aiMatrix4x4& m) {
  aiVector3D scale, position;
  aiQuaternion rotation;
  m.Decompose(scale, rotation, position);
  return {toVec(position), glm::quat(rotation.w, rotation.x, rotation.y, rotation.z), toVec(scale)};
}

// Clamps to the range 0 to 1: 1.3 becomes 1 and -0.2 becomes 0.
float unit(float channel) {
  return channel >= 0.0f ? std::min(channel, 1.0f) : 0.0f;  // NaN reads as 0
}

// The nodes depth first (parents before children), each with its global transform.
struct FlatNode {
  // Points into Assimp's scene, so it is good only while the importer lives.
  const aiNode* node;
  aiMatrix4x4 global;  // mirrored into the renderer's frame
};

// Walked with a list of its own rather than recursion, so a deep hierarchy cannot use up the
// stack.
void flatten(const aiNode& root, std::vector<FlatNode>& flat, std::vector<ModelNode>& nodes) {
  // `parent` is an index into `flat` and `nodes`, which grow in step; -1 marks the root.
  struct Pending {
    const aiNode* node;
    int parent;
  };
  std::vector<Pending> pending{{&root, -1}};
  std::set<std::string> used;
  while (!pending.empty()) {
    const auto [node, parent] = pending.back();
    pending.pop_back();
    std::string name = node->mName.C_Str();
    // The name must be unique because it becomes a bone name and a map key: a second "wheel" at
    // index 7 becomes "wheel#7".
    if (name.empty() || used.count(name)) name += fmt::format("#{}", nodes.size());
    used.insert(name);
    // Mirroring each local transform is enough: as M M is the identity, (M A M)(M B M) equals M A
    // B M, so the product below is the mirrored global transform.
    const aiMatrix4x4 local = mirrored(node->mTransformation);
    // The parent was appended before its children were put on the list, so its global transform is
    // ready.
    const aiMatrix4x4 global =
        parent >= 0 ? flat[static_cast<std::size_t>(parent)].global * local : local;
    const int index = static_cast<int>(nodes.size());
    flat.push_back({node, global});
    nodes.push_back({name, parent, decompose(local)});
    // Reversed, so that the first child comes off the list first.
    for (unsigned i = node->mNumChildren; i-- > 0;)
      if (node->mChildren[i]) pending.push_back({node->mChildren[i], index});
  }
}

// `positions` and `normals` into the model's frame with `toModel` (identity for a skinned mesh,
// whose vertices are there already).
void readVertices(const aiMesh& source, const aiMatrix4x4& toModel, ModelSubmesh& out) {
  // Normals need the inverse transpose to stay at right angles to the surface under uneven scale.
  // With x scaled by 2, the normal (1, 1, 0) turns into (0.5, 1, 0) before it is normalized.
  aiMatrix3x3 normalMatrix(toModel);
  normalMatrix.Inverse().Transpose();
  const bool colours = source.HasVertexColors(0);
  out.positions.reserve(source.mNumVertices);
  out.normals.reserve(source.mNumVertices);
  for (unsigned i = 0; i < source.mNumVertices; ++i) {
    // `toModel` is mirrored itself, so it has to meet a mirrored point: (M T M)(M p) gives M T p.
    out.positions.push_back(toVec(toModel * mirrored(source.mVertices[i])));
    // Without normals in the source, up is used, which keeps the normals as many as the positions.
    aiVector3D n =
        source.HasNormals() ? normalMatrix * mirrored(source.mNormals[i]) : aiVector3D(0, 1, 0);
    // A normal of zero length stays zero instead of being divided by zero.
    n.NormalizeSafe();
    out.normals.push_back(toVec(n));
    if (colours) {
      const aiColor4D& c = source.mColors[0][i];
      out.colours.emplace_back(unit(c.r), unit(c.g), unit(c.b), unit(c.a));
    }
  }
  for (unsigned f = 0; f < source.mNumFaces; ++f) {
    const aiFace& face = source.mFaces[f];
    // Triangulation leaves points and lines as they are. They are passed over here, so a mesh made
    // of nothing else ends up without indices and modelFromScene skips it.
    if (face.mNumIndices != 3) continue;
    // The mirror turns the triangles inside out: wind them the other way.
    for (unsigned k = 3; k-- > 0;)
      if (face.mIndices[k] < source.mNumVertices) out.indices.push_back(face.mIndices[k]);
  }
  // A triangle with a vertex out of range is dropped whole.
  out.indices.resize(out.indices.size() - out.indices.size() % 3);
}

// The mesh index in `renderMaterial` keeps apart two meshes that share a material, since the OGRE
// material also depends on whether the mesh has vertex colours. Mesh 3 with "paint" gives
// "3/paint", while `material` keeps the plain name.
void readMaterial(const aiScene& scene, const aiMesh& source, unsigned meshIndex,
                  ModelSubmesh& out) {
  // With no materials the submesh keeps its default colours. Returning here also keeps the
  // subtraction below from wrapping round at zero.
  if (scene.mNumMaterials == 0 || !scene.mMaterials) {
    out.renderMaterial = fmt::format("{}/", meshIndex);
    return;
  }
  // An index past the end falls back to the last material: index 5 of 2 materials reads number 1.
  const aiMaterial* material =
      scene.mMaterials[std::min(source.mMaterialIndex, scene.mNumMaterials - 1)];
  if (!material) return;
  out.material = material->GetName().C_Str();
  out.renderMaterial = fmt::format("{}/{}", meshIndex, out.material);
  // Get leaves its output alone when the key is absent, so this grey remains when the material has
  // neither a base nor a diffuse colour.
  aiColor4D base(0.8f, 0.8f, 0.8f, 1.0f);
  if (material->Get(AI_MATKEY_BASE_COLOR, base) != AI_SUCCESS)
    material->Get(AI_MATKEY_COLOR_DIFFUSE, base);
  aiColor4D emissive(0, 0, 0, 1);
  material->Get(AI_MATKEY_COLOR_EMISSIVE, emissive);
  out.baseColour = {base.r, base.g, base.b, base.a};
  out.emissive = {emissive.r, emissive.g, emissive.b};
}

// The counterpart of M R M for a quaternion: a turn about x stays as it is, while turns about y
// and z reverse. A turn of 90 degrees about y becomes one of -90.
glm::quat toRenderFrame(const aiQuaternion& q) {
  return {q.w, q.x, -q.y, -q.z};  // mirrored in x
}

// Spherical interpolation along the shorter arc; nearly equal rotations are blended linearly.
glm::quat slerp(const glm::quat& a, glm::quat b, float t) {
  // q and -q are the same rotation, so a negative dot product means that the negated `b` is the
  // nearer of the two.
  float cosine = glm::dot(a, b);
  if (cosine < 0.0f) {
    cosine = -cosine;
    b = -b;
  }
  // Close to a cosine of 1 the sine nears zero and dividing by it loses precision, hence the
  // linear blend below.
  if (std::abs(cosine) < 1.0f - 1e-3f) {
    const float sine = std::sqrt(1.0f - cosine * cosine);
    const float angle = std::atan2(sine, cosine);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1, so both ends are met exactly.
    return a * (std::sin((1.0f - t) * angle) / sine) + b * (std::sin(t * angle) / sine);
  }
  const glm::quat blended = a * (1.0f - t) + b * t;
  // A straight blend between two unit quaternions falls short of unit length, so it is scaled
  // back; a zero result is returned undivided.
  const float length = glm::length(blended);
  return length > 0.0f ? blended / length : blended;
}

// The first key at or after `time` (keys are in time order), as an index; `count` when none.
template <typename Key>
unsigned keyAtOrAfter(const Key* keys, unsigned count, double time) {
  // For keys at 0, 10 and 20, time 10 gives index 1, time 12 gives 2 and time 25 gives 3, the
  // count.
  const Key* next = std::lower_bound(keys, keys + count, time,
                                     [](const Key& key, double t) { return key.mTime < t; });
  return static_cast<unsigned>(next - keys);
}

// The share of the way from `a` to `b`: 0.5 for time 15 between keys at 10 and 20. Keys at the
// same time give 0 rather than a division by zero.
template <typename Key>
float between(const Key& a, const Key& b, double time) {
  const double span = b.mTime - a.mTime;
  return span > 0 ? static_cast<float>((time - a.mTime) / span) : 0.0f;
}

// Needs at least one key. Before the first key and after the last the end value holds. The value
// stays in the file's frame, since scales pass through here too; readClip mirrors the positions.
glm::vec3 sampleVector(const aiVectorKey* keys, unsigned count, double time) {
  const unsigned next = keyAtOrAfter(keys, count, time);
  if (next == 0) return toVec(keys[0].mValue);
  if (next == count) return toVec(keys[count - 1].mValue);
  const aiVectorKey &a = keys[next - 1], &b = keys[next];
  return toVec(a.mValue + (b.mValue - a.mValue) * between(a, b, time));
}

// Works as sampleVector does, but the result is already in the renderer's frame, as both keys are
// converted before they are blended.
glm::quat sampleRotation(const aiQuatKey* keys, unsigned count, double time) {
  const unsigned next = keyAtOrAfter(keys, count, time);
  if (next == 0) return toRenderFrame(keys[0].mValue);
  if (next == count) return toRenderFrame(keys[count - 1].mValue);
  const aiQuatKey &a = keys[next - 1], &b = keys[next];
  return slerp(toRenderFrame(a.mValue), toRenderFrame(b.mValue), between(a, b, time));
}

// Times that are not finite are left out: a NaN has no place in the set's ordering and would upset
// it.
template <typename Key>
void addTimes(const Key* keys, unsigned count, std::set<double>& times) {
  for (unsigned k = 0; k < count; ++k)
    if (std::isfinite(keys[k].mTime)) times.insert(keys[k].mTime);
}

// Position, rotation and scale may have keys at different times, while a ModelKey holds all three.
// So each channel is sampled at every time that occurs in any of its three lists: positions at 0
// and 10 with rotations at 0 and 5 give keys at 0, 5 and 10, the position at 5 lying halfway.
ModelClip readClip(const aiAnimation& clip, std::string name,
                   const std::map<std::string, std::uint16_t>& boneOfNode,
                   const std::vector<ModelNode>& nodes) {
  // Times in the file are in ticks. Where the rate is missing or unusable 25 a second is assumed,
  // so 50 ticks last 2 seconds.
  const double ticks =
      clip.mTicksPerSecond > 0 && std::isfinite(clip.mTicksPerSecond) ? clip.mTicksPerSecond : 25.0;
  ModelClip out;
  out.name = std::move(name);
  const auto length = static_cast<float>(clip.mDuration / ticks);
  out.length = length > 1e-3f ? length : 1e-3f;  // NaN too
  // Bones that have a track by now. OGRE would throw on a second track with the same handle in
  // addClip.
  std::set<std::uint16_t> animated;
  for (unsigned c = 0; c < clip.mNumChannels; ++c) {
    if (!clip.mChannels[c]) continue;
    const aiNodeAnim& channel = *clip.mChannels[c];
    // The channel names its node as the file does, so the look-up goes by that name and not by the
    // one flatten may have made unique.
    const auto bone = boneOfNode.find(channel.mNodeName.C_Str());
    // One track per bone: a second channel for the same node is ignored.
    if (bone == boneOfNode.end() || !animated.insert(bone->second).second) continue;
    std::set<double> times;
    addTimes(channel.mPositionKeys, channel.mNumPositionKeys, times);
    addTimes(channel.mRotationKeys, channel.mNumRotationKeys, times);
    addTimes(channel.mScalingKeys, channel.mNumScalingKeys, times);
    // The bind pose is mirrored already, so where a channel has no keys of a kind its value is
    // used as it stands.
    const ModelPose& rest = nodes[bone->second].bind;
    ModelTrack track;
    track.bone = bone->second;
    for (double time : times) {
      ModelKey key;
      key.time = static_cast<float>(time / ticks);
      // Keys are relative to the bind pose.
      const glm::vec3 position =
          channel.mNumPositionKeys
              ? sampleVector(channel.mPositionKeys, channel.mNumPositionKeys, time)
              : rest.position;
      const glm::quat rotation =
          channel.mNumRotationKeys
              ? sampleRotation(channel.mRotationKeys, channel.mNumRotationKeys, time)
              : rest.rotation;
      const glm::vec3 scale = channel.mNumScalingKeys ? sampleVector(channel.mScalingKeys,
                                                                     channel.mNumScalingKeys, time)
                                                      : rest.scale;
      // Sampled positions are still in the file's frame and get mirrored here, whereas a position
      // from the rest pose must not be mirrored twice.
      const glm::vec3 mirroredPosition =
          channel.mNumPositionKeys ? glm::vec3(-position.x, position.y, position.z) : position;
      // OGRE adds the translation to the bind position, so the key holds the difference.
      key.translate = mirroredPosition - rest.position;
      // The bind rotation times the key must give the sampled rotation, so the inverse goes on the
      // left. About one axis, a bind turn of 30 degrees and a sampled 50 leave 20.
      key.rotation = glm::inverse(rest.rotation) * rotation;
      // Scales multiply: a bind scale of 2 and a sampled 3 give 1.5.
      key.scale = scale / rest.scale;
      track.keys.push_back(key);
    }
    out.tracks.push_back(std::move(track));
  }
  return out;
}

// The bytes are widened before they are shifted, since a high byte of 0x80 or more shifted by 24
// would overflow an int. Bytes 10 02 00 00 in hexadecimal read as 528.
std::uint32_t littleEndian(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The game's models are binary glTF, and only such a file goes on to Assimp, which would
// otherwise try every format it knows on the bytes. Its length and chunks must fit in the file:
// Assimp allocates what a chunk claims before it reads, so a short file claiming gigabytes
// would take them. Empty when the file is fit to read, else what is wrong.
std::string glbChunksProblem(std::istream& in, std::uint64_t fileBytes) {
  // Four bytes each of magic, version and total length; the version is not looked at here.
  unsigned char header[12];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
      std::memcmp(header, "glTF", 4) != 0)
    return "not a binary glTF model (.glb)";
  // A file may be longer than its header claims, but not shorter.
  if (littleEndian(header + 8) > fileBytes)
    return fmt::format("the header claims {} bytes, more than the file holds",
                       littleEndian(header + 8));
  // In 64 bits, so that adding a chunk's 32-bit length cannot wrap round and slip under the file
  // size.
  std::uint64_t offset = sizeof header;
  unsigned char chunk[8];
  // Each pass moves on by at least the 8 bytes of a chunk header, so chunks of length zero still
  // bring the walk to its end. Fewer than 8 bytes left over also end it.
  while (offset + sizeof chunk <= fileBytes &&
         in.seekg(static_cast<std::streamoff>(offset))
             .read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
    const std::uint64_t bytes = littleEndian(chunk);
    // In a file of 100 bytes, a first chunk at 12 claiming 40 puts the next at 60; if that one
    // claims 33 it would end at 101 and is refused.
    if (offset + sizeof chunk + bytes > fileBytes)
      return fmt::format("a chunk claims {} bytes, more than the file holds", bytes);
    offset += sizeof chunk + bytes;
  }
  return {};
}

// The importer is needed for its error text, and it must outlive this call because it owns the
// scene.
std::optional<ModelData> readImported(const Assimp::Importer& importer, const aiScene* scene,
                                      const std::string& label, std::string& error) {
  if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
    error = fmt::format("{}: {}", label, importer.GetErrorString());
    return std::nullopt;
  }
  return modelFromScene(*scene, label, error);
}

}  // namespace

std::optional<ModelData> modelFromScene(const aiScene& scene, const std::string& label,
                                        std::string& error) {
  // The flattening below starts from the root, so a scene without one is turned away first.
  if (!scene.mRootNode) {
    error = fmt::format("{}: the model has no nodes", label);
    return std::nullopt;
  }
  ModelData model;
  std::vector<FlatNode> flat;
  flatten(*scene.mRootNode, flat, model.nodes);
  bool bones = false;
  for (unsigned m = 0; m < scene.mNumMeshes; ++m)
    bones = bones || (scene.mMeshes[m] && scene.mMeshes[m]->HasBones());
  // A still model with a root and one further node stays a plain mesh; a third node counts as
  // parts that can be posed.
  model.skeletal = scene.mNumAnimations > 0 || bones || model.nodes.size() > 2;
  // Checked before node indices are narrowed to 16 bits for bones and weights.
  if (model.skeletal && model.nodes.size() > kMaxModelBones) {
    error = fmt::format("{}: the model has {} nodes; at most {} can animate", label,
                        model.nodes.size(), kMaxModelBones);
    return std::nullopt;
  }
  // By the file's node name; a name the file repeats is the last node of that name.
  std::map<std::string, std::uint16_t> boneOfNode;
  if (model.skeletal)
    for (std::size_t i = 0; i < flat.size(); ++i)
      boneOfNode[flat[i].node->mName.C_Str()] = static_cast<std::uint16_t>(i);

  // The first vertex starts the bounds off, so the origin is not drawn into them when the model
  // lies elsewhere.
  bool anyVertex = false;
  for (std::size_t n = 0; n < flat.size(); ++n) {
    const aiNode& node = *flat[n].node;
    // A mesh that several nodes refer to is read once for each, giving a separate submesh with
    // that node's placement.
    for (unsigned k = 0; k < node.mNumMeshes; ++k) {
      const unsigned index = node.mMeshes[k];
      if (index >= scene.mNumMeshes || !scene.mMeshes[index]) continue;
      const aiMesh& source = *scene.mMeshes[index];
      if (source.mNumVertices == 0 || source.mNumFaces == 0) continue;
      ModelSubmesh sub;
      sub.node = n;
      const bool skinned = source.HasBones() && model.skeletal;
      readVertices(source, skinned ? aiMatrix4x4() : flat[n].global, sub);
      if (sub.indices.empty()) continue;
      readMaterial(scene, source, index, sub);
      if (skinned) {
        for (unsigned b = 0; b < source.mNumBones; ++b) {
          if (!source.mBones[b]) continue;
          const aiBone& bone = *source.mBones[b];
          // Weights carry the node's index, not the bone's place in this mesh, because the
          // skeleton has a bone for each node.
          const auto found = boneOfNode.find(bone.mName.C_Str());
          if (found == boneOfNode.end()) continue;
          for (unsigned w = 0; w < bone.mNumWeights; ++w)
            if (bone.mWeights[w].mVertexId < source.mNumVertices)
              sub.weights.push_back(
                  {bone.mWeights[w].mVertexId, found->second, bone.mWeights[w].mWeight});
        }
      } else if (model.skeletal) {
        // An unskinned part follows its own node: each vertex hangs on it with full weight, and
        // its position has the node's bind transform in it already.
        for (unsigned v = 0; v < source.mNumVertices; ++v)
          sub.weights.push_back({v, static_cast<std::uint16_t>(n), 1.0f});
      }
      for (const glm::vec3& p : sub.positions) {
        model.boundsMin = anyVertex ? glm::min(model.boundsMin, p) : p;
        model.boundsMax = anyVertex ? glm::max(model.boundsMax, p) : p;
        anyVertex = true;
      }
      model.submeshes.push_back(std::move(sub));
    }
  }
  if (model.submeshes.empty()) {
    error = fmt::format("{}: the model has no triangles", label);
    return std::nullopt;
  }
  if (model.skeletal) {
    std::set<std::string> clipNames;
    for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
      if (!scene.mAnimations[a]) continue;
      std::string name = scene.mAnimations[a]->mName.C_Str();
      // Clip names must be unique within the OGRE skeleton: a second "open" at index 3 becomes
      // "open#3".
      if (name.empty() || clipNames.count(name)) name += fmt::format("#{}", a);
      clipNames.insert(name);
      model.clips.push_back(readClip(*scene.mAnimations[a], name, boneOfNode, model.nodes));
    }
  }
  return model;
}

std::optional<ModelData> readModel(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // With an error code the call does not throw for a missing file. The size is meaningless then,
  // so `ec` is tested before it is used.
  const std::uint64_t fileBytes = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (const std::string problem =
          in && !ec ? glbChunksProblem(in, fileBytes) : std::string("no such model file");
      !problem.empty()) {
    error = fmt::format("{}: {}", file.string(), problem);
    return std::nullopt;
  }
  // Owns the scene that ReadFile returns, so it has to stay in scope until readImported has copied
  // the model out.
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(file.string(), kImportSteps);
  return readImported(importer, scene, file.string(), error);
}

std::optional<ModelData> readModelBytes(std::string_view bytes, const char* hint,
                                        const std::string& label, std::string& error) {
  // The stream reads a copy and serves the check alone; Assimp parses the caller's bytes, which
  // must stay valid during the call.
  std::istringstream in{std::string(bytes)};
  if (const std::string problem = glbChunksProblem(in, bytes.size()); !problem.empty()) {
    error = fmt::format("{}: {}", label, problem);
    return std::nullopt;
  }
  Assimp::Importer importer;
  const aiScene* scene =
      importer.ReadFileFromMemory(bytes.data(), bytes.size(), kImportSteps, hint);
  return readImported(importer, scene, label, error);
}

}  // namespace sp::render
