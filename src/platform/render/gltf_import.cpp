/*
 * Turns the ModelData that readModel returns into OGRE resources, held by OGRE's managers under
 * names derived from the mesh name. importModel drives the work: the skeleton's bones come first,
 * then a submesh and a material per source submesh, then the clips, bounds and edge list. A node's
 * index doubles as its bone handle, so vertex weights and clip tracks reach their bones without a
 * look-up by name. An OGRE exception on the way becomes an error text and an empty result.
 */
#include "platform/render/gltf_import.h"

#include <OGRE/Ogre.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "platform/render/model_import.h"

namespace sp::render {
namespace {

Ogre::Vector3 toOgre(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}

Ogre::Quaternion toOgre(const glm::quat& q) {
  return {q.w, q.x, q.y, q.z};
}

// An existing material of this name is removed first, since OGRE refuses to create the same name
// twice and a model may be imported again.
std::string makeMaterial(const ModelSubmesh& source, const std::string& name) {
  auto& materials = Ogre::MaterialManager::getSingleton();
  if (materials.resourceExists(name, Ogre::RGN_DEFAULT)) materials.remove(name, Ogre::RGN_DEFAULT);
  Ogre::MaterialPtr material = materials.create(name, Ogre::RGN_DEFAULT);
  Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
  const glm::vec4& base = source.baseColour;
  pass->setDiffuse(base.x, base.y, base.z, base.w);
  pass->setAmbient(base.x, base.y, base.z);
  pass->setSpecular(0.1f, 0.1f, 0.1f, 1.0f);
  pass->setSelfIllumination(source.emissive.x, source.emissive.y, source.emissive.z);
  // With tracking on, lighting takes diffuse and ambient from the vertices in place of the base
  // colour set above.
  if (!source.colours.empty()) pass->setVertexColourTracking(Ogre::TVC_DIFFUSE | Ogre::TVC_AMBIENT);
  // Blended surfaces leave the depth buffer alone, so that what is drawn behind them later is not
  // cut away.
  if (base.w < 0.999f) {
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass->setDepthWriteEnabled(false);
  }
  return name;
}

// Expects as many normals as positions, and colours either empty or just as many, because the copy
// loop indexes them together.
void addSubmesh(Ogre::Mesh& mesh, const ModelSubmesh& source, const std::string& material) {
  Ogre::SubMesh* sub = mesh.createSubMesh();
  sub->useSharedVertices = false;
  sub->setMaterialName(material);
  // The submesh owns this from the next line on and deletes it with itself.
  auto* data = new Ogre::VertexData();
  sub->vertexData = data;
  const std::size_t count = source.positions.size();
  data->vertexCount = count;
  Ogre::VertexDeclaration* decl = data->vertexDeclaration;
  std::size_t offset = 0;
  // The running offset places the position at byte 0, the normal at 12 and the optional colour at
  // 24, and ends as the vertex size: 24 bytes, or 28 with colours. The copy loop below writes in
  // this same order.
  offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
  offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
  const bool colours = !source.colours.empty();
  if (colours)
    offset += decl->addElement(0, offset, Ogre::VET_UBYTE4_NORM, Ogre::VES_DIFFUSE).getSize();
  auto& buffers = Ogre::HardwareBufferManager::getSingleton();
  // The last argument keeps a copy in system memory, so that vertices can be read back although
  // the buffer itself is write-only.
  auto vertices =
      buffers.createVertexBuffer(offset, count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
  data->vertexBufferBinding->setBinding(0, vertices);
  {
    Ogre::HardwareBufferLockGuard lock(vertices, Ogre::HardwareBuffer::HBL_DISCARD);
    auto* out = static_cast<unsigned char*>(lock.pData);
    for (std::size_t i = 0; i < count; ++i) {
      const glm::vec3 &p = source.positions[i], &n = source.normals[i];
      const float values[6] = {p.x, p.y, p.z, n.x, n.y, n.z};
      std::memcpy(out, values, sizeof values);
      if (colours) {
        const glm::vec4& c = source.colours[i];
        // ABGR in a little-endian word lies in memory as the bytes R, G, B, A, which is the order
        // of the UBYTE4_NORM element.
        const Ogre::uint32 packed = Ogre::ColourValue(c.x, c.y, c.z, c.w).getAsABGR();
        std::memcpy(out + sizeof values, &packed, sizeof packed);
      }
      out += offset;
    }
  }
  const std::vector<std::uint32_t>& indices = source.indices;
  // With 65535 vertices the highest index is 65534 and fits in 16 bits; from 65536 vertices on,
  // the indices take 32 bits.
  const bool wide = count > 65535;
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
  // These are merely collected here; importModel has them compiled into blend buffers once the
  // submeshes are in.
  for (const ModelBoneWeight& w : source.weights)
    sub->addBoneAssignment({w.vertex, w.bone, w.weight});
}

// The skeleton must have its bones already. The bone's handle also serves as the track's handle,
// which must be unique within an animation; readClip keeps to one track per bone.
void addClip(Ogre::Skeleton& skeleton, const ModelClip& clip) {
  Ogre::Animation* animation = skeleton.createAnimation(clip.name, clip.length);
  for (const ModelTrack& track : clip.tracks) {
    Ogre::NodeAnimationTrack* node =
        animation->createNodeTrack(track.bone, skeleton.getBone(track.bone));
    for (const ModelKey& key : track.keys) {
      auto* frame = node->createNodeKeyFrame(key.time);
      frame->setTranslate(toOgre(key.translate));
      frame->setRotation(toOgre(key.rotation));
      frame->setScale(toOgre(key.scale));
    }
  }
}

}  // namespace

std::optional<ImportedModel> importModel(const std::filesystem::path& file, const std::string& name,
                                         std::string& error) {
  const auto data = readModel(file, error);
  if (!data) return std::nullopt;
  ImportedModel model;
  model.mesh = name;
  model.skeletal = data->skeletal;
  try {
    auto& meshes = Ogre::MeshManager::getSingleton();
    // Frees the name for createManual. Holders of a pointer to the old mesh keep that one.
    if (meshes.resourceExists(name, Ogre::RGN_DEFAULT)) meshes.remove(name, Ogre::RGN_DEFAULT);
    Ogre::MeshPtr mesh = meshes.createManual(name, Ogre::RGN_DEFAULT);
    Ogre::SkeletonPtr skeleton;
    if (model.skeletal) {
      auto& skeletons = Ogre::SkeletonManager::getSingleton();
      const std::string skeletonName = name + "/skeleton";
      if (skeletons.resourceExists(skeletonName, Ogre::RGN_DEFAULT))
        skeletons.remove(skeletonName, Ogre::RGN_DEFAULT);
      skeleton = skeletons.create(skeletonName, Ogre::RGN_DEFAULT, true);
      // Parents precede their children in the node list, so getBone finds the parent that an
      // earlier pass created. The handles fit, as a skeletal model is refused when it has more
      // than kMaxModelBones nodes.
      for (std::size_t i = 0; i < data->nodes.size(); ++i) {
        const ModelNode& node = data->nodes[i];
        Ogre::Bone* bone = skeleton->createBone(node.name, static_cast<unsigned short>(i));
        bone->setPosition(toOgre(node.bind.position));
        bone->setOrientation(toOgre(node.bind.rotation));
        bone->setScale(toOgre(node.bind.scale));
        if (node.parent >= 0)
          skeleton->getBone(static_cast<unsigned short>(node.parent))->addChild(bone);
        model.bones.push_back(node.name);
      }
      // Fixes the transforms just set as the rest pose. The clip keys are offsets from it, so it
      // has to come after the last bone is placed.
      skeleton->setBindingPose();
    }
    for (const ModelSubmesh& sub : data->submeshes) {
      // Mesh 3 with material "paint" in a model named "car" gets the OGRE material "car/3/paint".
      addSubmesh(*mesh, sub, makeMaterial(sub, name + "/" + sub.renderMaterial));
      // The submesh just added is the last one, so its index is the count less one.
      const auto subIndex = static_cast<unsigned>(mesh->getNumSubMeshes() - 1);
      model.nodeSubmeshes[data->nodes[sub.node].name].push_back(subIndex);
      model.submeshMaterials.push_back(sub.material);
    }
    Ogre::AxisAlignedBox bounds(toOgre(data->boundsMin), toOgre(data->boundsMax));
    if (model.skeletal) {
      for (const ModelClip& clip : data->clips) {
        addClip(*skeleton, clip);
        model.clips.push_back(clip.name);
      }
      // The mesh finds the skeleton by name, so it must be registered by now.
      mesh->setSkeletonName(skeleton->getName());
      mesh->_compileBoneAssignments();
      // Animated limbs reach beyond the resting pose.
      bounds.scale(Ogre::Vector3(1.5f));
    }
    mesh->_setBounds(bounds);
    // The radius is half the box's diagonal plus a fifth: half sizes of 1, 2 and 2 give 3, hence
    // 3.6.
    mesh->_setBoundingSphereRadius(bounds.getHalfSize().length() * 1.2f);
    mesh->load();
    // The edge list is built from the finished vertex and index data, so it comes last.
    mesh->buildEdgeList();
  } catch (const Ogre::Exception& e) {
    error = fmt::format("{}: {}", file.string(), e.getDescription());
    return std::nullopt;
  }
  return model;
}

}  // namespace sp::render
