#include "platform/render/gltf_import.h"

#include <OGRE/Ogre.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <fmt/format.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <set>

namespace sp::render {
namespace {

// The models are authored in the game's frame (x right, y up, z ahead); OGRE's is the mirror
// image in x. A point goes over as M p, a transform as M T M, with M = diag(-1, 1, 1).
aiMatrix4x4 mirrored(const aiMatrix4x4& m) {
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

struct BonePose {
  Ogre::Vector3 position, scale;
  Ogre::Quaternion rotation;
};

BonePose decompose(const aiMatrix4x4& m) {
  aiVector3D scale, position;
  aiQuaternion rotation;
  m.Decompose(scale, rotation, position);
  return {{position.x, position.y, position.z},
          {scale.x, scale.y, scale.z},
          {rotation.w, rotation.x, rotation.y, rotation.z}};
}

// The nodes depth first, each with its global transform and parent index.
struct FlatNode {
  const aiNode* node;
  int parent;
  aiMatrix4x4 local, global;  // mirrored into OGRE's frame
  std::string name;
};

void flatten(const aiNode* node, int parent, const aiMatrix4x4& parentGlobal,
             std::vector<FlatNode>& out, std::set<std::string>& used) {
  std::string name = node->mName.C_Str();
  if (name.empty() || used.count(name)) name += fmt::format("#{}", out.size());
  used.insert(name);
  const aiMatrix4x4 local = mirrored(node->mTransformation);
  const aiMatrix4x4 global = parentGlobal * local;
  const int index = static_cast<int>(out.size());
  out.push_back({node, parent, local, global, name});
  for (unsigned i = 0; i < node->mNumChildren; ++i)
    flatten(node->mChildren[i], index, global, out, used);
}

std::string makeMaterial(const aiMaterial& source, const std::string& name, bool vertexColours) {
  aiColor4D base(0.8f, 0.8f, 0.8f, 1.0f);
  if (source.Get(AI_MATKEY_BASE_COLOR, base) != AI_SUCCESS)
    source.Get(AI_MATKEY_COLOR_DIFFUSE, base);
  aiColor4D emissive(0, 0, 0, 1);
  source.Get(AI_MATKEY_COLOR_EMISSIVE, emissive);
  auto& materials = Ogre::MaterialManager::getSingleton();
  if (materials.resourceExists(name, Ogre::RGN_DEFAULT)) materials.remove(name, Ogre::RGN_DEFAULT);
  Ogre::MaterialPtr material = materials.create(name, Ogre::RGN_DEFAULT);
  Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
  pass->setDiffuse(base.r, base.g, base.b, base.a);
  pass->setAmbient(base.r, base.g, base.b);
  pass->setSpecular(0.1f, 0.1f, 0.1f, 1.0f);
  pass->setSelfIllumination(emissive.r, emissive.g, emissive.b);
  if (vertexColours) pass->setVertexColourTracking(Ogre::TVC_DIFFUSE | Ogre::TVC_AMBIENT);
  if (base.a < 0.999f) {
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass->setDepthWriteEnabled(false);
  }
  return name;
}

// One submesh from one Assimp mesh; positions and normals into the model's frame with `toModel`
// (identity for a skinned mesh, whose vertices are there already).
void addSubmesh(Ogre::Mesh& mesh, const aiMesh& source, const aiMatrix4x4& toModel,
                const std::string& material, Ogre::AxisAlignedBox& bounds) {
  Ogre::SubMesh* sub = mesh.createSubMesh();
  sub->useSharedVertices = false;
  sub->setMaterialName(material);
  auto* data = new Ogre::VertexData();
  sub->vertexData = data;
  data->vertexCount = source.mNumVertices;
  Ogre::VertexDeclaration* decl = data->vertexDeclaration;
  std::size_t offset = 0;
  offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
  offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
  const bool colours = source.HasVertexColors(0);
  if (colours)
    offset += decl->addElement(0, offset, Ogre::VET_UBYTE4_NORM, Ogre::VES_DIFFUSE).getSize();
  auto& buffers = Ogre::HardwareBufferManager::getSingleton();
  auto vertices = buffers.createVertexBuffer(offset, source.mNumVertices,
                                             Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
  data->vertexBufferBinding->setBinding(0, vertices);
  aiMatrix3x3 normalMatrix(toModel);
  normalMatrix.Inverse().Transpose();
  {
    Ogre::HardwareBufferLockGuard lock(vertices, Ogre::HardwareBuffer::HBL_DISCARD);
    auto* out = static_cast<unsigned char*>(lock.pData);
    for (unsigned i = 0; i < source.mNumVertices; ++i) {
      const aiVector3D p = toModel * mirrored(source.mVertices[i]);
      aiVector3D n =
          source.HasNormals() ? normalMatrix * mirrored(source.mNormals[i]) : aiVector3D(0, 1, 0);
      n.NormalizeSafe();
      const float values[6] = {p.x, p.y, p.z, n.x, n.y, n.z};
      std::memcpy(out, values, sizeof values);
      bounds.merge(Ogre::Vector3(p.x, p.y, p.z));
      if (colours) {
        const aiColor4D& c = source.mColors[0][i];
        const Ogre::ColourValue colour(c.r, c.g, c.b, c.a);
        const Ogre::uint32 packed = colour.getAsABGR();
        std::memcpy(out + sizeof values, &packed, sizeof packed);
      }
      out += offset;
    }
  }
  std::vector<Ogre::uint32> indices;
  for (unsigned f = 0; f < source.mNumFaces; ++f)
    if (source.mFaces[f].mNumIndices == 3)
      // The mirror turns the triangles inside out: wind them the other way.
      for (unsigned k = 3; k-- > 0;) indices.push_back(source.mFaces[f].mIndices[k]);
  const bool wide = source.mNumVertices > 65535;
  auto indexBuffer = buffers.createIndexBuffer(
      wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT,
      indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
  if (wide) {
    indexBuffer->writeData(0, indices.size() * 4, indices.data(), true);
  } else {
    std::vector<Ogre::uint16> narrow(indices.begin(), indices.end());
    indexBuffer->writeData(0, narrow.size() * 2, narrow.data(), true);
  }
  sub->indexData->indexBuffer = indexBuffer;
  sub->indexData->indexCount = indices.size();
  sub->indexData->indexStart = 0;
}

Ogre::Vector3 sampleVector(const aiVectorKey* keys, unsigned count, double time) {
  if (count == 0) return Ogre::Vector3::ZERO;
  unsigned next = 0;
  while (next < count && keys[next].mTime < time) ++next;
  if (next == 0) return {keys[0].mValue.x, keys[0].mValue.y, keys[0].mValue.z};
  if (next == count)
    return {keys[count - 1].mValue.x, keys[count - 1].mValue.y, keys[count - 1].mValue.z};
  const aiVectorKey &a = keys[next - 1], &b = keys[next];
  const double span = b.mTime - a.mTime;
  const float t = span > 0 ? static_cast<float>((time - a.mTime) / span) : 0.0f;
  const aiVector3D v = a.mValue + (b.mValue - a.mValue) * t;
  return {v.x, v.y, v.z};
}

Ogre::Quaternion sampleRotation(const aiQuatKey* keys, unsigned count, double time) {
  if (count == 0) return Ogre::Quaternion::IDENTITY;
  unsigned next = 0;
  while (next < count && keys[next].mTime < time) ++next;
  const auto toOgre = [](const aiQuaternion& q) {
    return Ogre::Quaternion(q.w, q.x, -q.y, -q.z);  // mirrored in x
  };
  if (next == 0) return toOgre(keys[0].mValue);
  if (next == count) return toOgre(keys[count - 1].mValue);
  const aiQuatKey &a = keys[next - 1], &b = keys[next];
  const double span = b.mTime - a.mTime;
  const float t = span > 0 ? static_cast<float>((time - a.mTime) / span) : 0.0f;
  return Ogre::Quaternion::Slerp(t, toOgre(a.mValue), toOgre(b.mValue), true);
}

void addClip(Ogre::Skeleton& skeleton, const aiAnimation& clip, const std::string& name,
             const std::map<std::string, unsigned short>& boneOfNode,
             const std::vector<BonePose>& bind) {
  const double ticks = clip.mTicksPerSecond > 0 ? clip.mTicksPerSecond : 25.0;
  const auto length = static_cast<float>(clip.mDuration / ticks);
  Ogre::Animation* animation = skeleton.createAnimation(name, std::max(length, 1e-3f));
  for (unsigned c = 0; c < clip.mNumChannels; ++c) {
    const aiNodeAnim& channel = *clip.mChannels[c];
    const auto bone = boneOfNode.find(channel.mNodeName.C_Str());
    if (bone == boneOfNode.end()) continue;
    std::set<double> times;
    for (unsigned k = 0; k < channel.mNumPositionKeys; ++k)
      times.insert(channel.mPositionKeys[k].mTime);
    for (unsigned k = 0; k < channel.mNumRotationKeys; ++k)
      times.insert(channel.mRotationKeys[k].mTime);
    for (unsigned k = 0; k < channel.mNumScalingKeys; ++k)
      times.insert(channel.mScalingKeys[k].mTime);
    const BonePose& rest = bind[bone->second];
    Ogre::NodeAnimationTrack* track =
        animation->createNodeTrack(bone->second, skeleton.getBone(bone->second));
    for (double time : times) {
      auto* key = track->createNodeKeyFrame(static_cast<float>(time / ticks));
      // Keys are relative to the bind pose.
      const Ogre::Vector3 position =
          channel.mNumPositionKeys
              ? sampleVector(channel.mPositionKeys, channel.mNumPositionKeys, time)
              : rest.position;
      const Ogre::Quaternion rotation =
          channel.mNumRotationKeys
              ? sampleRotation(channel.mRotationKeys, channel.mNumRotationKeys, time)
              : rest.rotation;
      const Ogre::Vector3 scale =
          channel.mNumScalingKeys
              ? sampleVector(channel.mScalingKeys, channel.mNumScalingKeys, time)
              : rest.scale;
      const Ogre::Vector3 mirroredPosition =
          channel.mNumPositionKeys ? Ogre::Vector3(-position.x, position.y, position.z) : position;
      key->setTranslate(mirroredPosition - rest.position);
      key->setRotation(rest.rotation.Inverse() * rotation);
      key->setScale(scale / rest.scale);
    }
  }
}

}  // namespace

std::optional<ImportedModel> importModel(const std::filesystem::path& file, const std::string& name,
                                         std::string& error) {
  Assimp::Importer importer;
  const aiScene* scene =
      importer.ReadFile(file.string(), aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                           aiProcess_GenSmoothNormals | aiProcess_LimitBoneWeights |
                                           aiProcess_ValidateDataStructure);
  if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
    error = fmt::format("{}: {}", file.string(), importer.GetErrorString());
    return std::nullopt;
  }
  std::vector<FlatNode> nodes;
  std::set<std::string> used;
  flatten(scene->mRootNode, -1, aiMatrix4x4(), nodes, used);
  bool bones = false;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) bones = bones || scene->mMeshes[m]->HasBones();
  ImportedModel model;
  model.mesh = name;
  model.skeletal = scene->mNumAnimations > 0 || bones || nodes.size() > 2;

  try {
    auto& meshes = Ogre::MeshManager::getSingleton();
    if (meshes.resourceExists(name, Ogre::RGN_DEFAULT)) meshes.remove(name, Ogre::RGN_DEFAULT);
    Ogre::MeshPtr mesh = meshes.createManual(name, Ogre::RGN_DEFAULT);
    Ogre::SkeletonPtr skeleton;
    std::map<std::string, unsigned short> boneOfNode;
    std::vector<BonePose> bind;
    if (model.skeletal) {
      auto& skeletons = Ogre::SkeletonManager::getSingleton();
      const std::string skeletonName = name + "/skeleton";
      if (skeletons.resourceExists(skeletonName, Ogre::RGN_DEFAULT))
        skeletons.remove(skeletonName, Ogre::RGN_DEFAULT);
      skeleton = skeletons.create(skeletonName, Ogre::RGN_DEFAULT, true);
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        Ogre::Bone* bone = skeleton->createBone(nodes[i].name, static_cast<unsigned short>(i));
        const BonePose pose = decompose(nodes[i].local);
        bone->setPosition(pose.position);
        bone->setOrientation(pose.rotation);
        bone->setScale(pose.scale);
        bind.push_back(pose);
        if (nodes[i].parent >= 0)
          skeleton->getBone(static_cast<unsigned short>(nodes[i].parent))->addChild(bone);
        boneOfNode[nodes[i].node->mName.C_Str()] = static_cast<unsigned short>(i);
        model.bones.push_back(nodes[i].name);
      }
      skeleton->setBindingPose();
    }
    Ogre::AxisAlignedBox bounds;
    std::vector<std::string> materials(scene->mNumMaterials);
    for (std::size_t n = 0; n < nodes.size(); ++n) {
      for (unsigned k = 0; k < nodes[n].node->mNumMeshes; ++k) {
        const unsigned index = nodes[n].node->mMeshes[k];
        if (index >= scene->mNumMeshes) continue;
        const aiMesh& source = *scene->mMeshes[index];
        if (source.mNumVertices == 0 || source.mNumFaces == 0) continue;
        const unsigned materialIndex = std::min(source.mMaterialIndex, scene->mNumMaterials - 1);
        const aiMaterial& sourceMaterial = *scene->mMaterials[materialIndex];
        const std::string material = makeMaterial(
            sourceMaterial, fmt::format("{}/{}/{}", name, index, sourceMaterial.GetName().C_Str()),
            source.HasVertexColors(0));
        const bool skinned = source.HasBones() && model.skeletal;
        addSubmesh(*mesh, source, skinned ? aiMatrix4x4() : nodes[n].global, material, bounds);
        const auto subIndex = static_cast<unsigned>(mesh->getNumSubMeshes() - 1);
        model.nodeSubmeshes[nodes[n].name].push_back(subIndex);
        model.submeshMaterials.emplace_back(sourceMaterial.GetName().C_Str());
        Ogre::SubMesh* sub = mesh->getSubMesh(subIndex);
        if (skinned) {
          for (unsigned b = 0; b < source.mNumBones; ++b) {
            const aiBone& bone = *source.mBones[b];
            const auto found = boneOfNode.find(bone.mName.C_Str());
            if (found == boneOfNode.end()) continue;
            for (unsigned w = 0; w < bone.mNumWeights; ++w)
              if (bone.mWeights[w].mVertexId < source.mNumVertices)
                sub->addBoneAssignment(
                    {bone.mWeights[w].mVertexId, found->second, bone.mWeights[w].mWeight});
          }
        } else if (model.skeletal) {
          for (unsigned v = 0; v < source.mNumVertices; ++v)
            sub->addBoneAssignment({v, static_cast<unsigned short>(n), 1.0f});
        }
      }
    }
    if (mesh->getNumSubMeshes() == 0) {
      meshes.remove(name, Ogre::RGN_DEFAULT);
      error = fmt::format("{}: the model has no triangles", file.string());
      return std::nullopt;
    }
    if (model.skeletal) {
      for (unsigned a = 0; a < scene->mNumAnimations; ++a) {
        std::string clip = scene->mAnimations[a]->mName.C_Str();
        if (clip.empty() || skeleton->hasAnimation(clip)) clip += fmt::format("#{}", a);
        addClip(*skeleton, *scene->mAnimations[a], clip, boneOfNode, bind);
        model.clips.push_back(clip);
      }
      mesh->setSkeletonName(skeleton->getName());
      mesh->_compileBoneAssignments();
      // Animated limbs reach beyond the resting pose.
      bounds.scale(Ogre::Vector3(1.5f));
    }
    mesh->_setBounds(bounds);
    mesh->_setBoundingSphereRadius(bounds.getHalfSize().length() * 1.2f);
    mesh->load();
    mesh->buildEdgeList();
  } catch (const Ogre::Exception& e) {
    error = fmt::format("{}: {}", file.string(), e.getDescription());
    return std::nullopt;
  }
  return model;
}

}  // namespace sp::render
