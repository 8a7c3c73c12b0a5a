// What the model reader makes of a scene Assimp hands it when the scene holds what the renderer
// cannot take: too many nodes to animate, colours out of range, corners past the vertices.
#include "platform/render/model_import.h"

#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace sp::test {
namespace {

// A root with `children` child nodes, the first of which places one triangle mesh of three
// vertices; the corners and the first vertex's colour are given.
std::unique_ptr<aiScene> sceneWith(unsigned children, const aiColor4D& colour,
                                   unsigned lastCorner = 2) {
  auto scene = std::make_unique<aiScene>();
  scene->mRootNode = new aiNode("Root");
  scene->mRootNode->mNumChildren = children;
  scene->mRootNode->mChildren = new aiNode*[children];
  for (unsigned i = 0; i < children; ++i) {
    scene->mRootNode->mChildren[i] = new aiNode("Part" + std::to_string(i));
    scene->mRootNode->mChildren[i]->mParent = scene->mRootNode;
  }
  aiNode& first = *scene->mRootNode->mChildren[0];
  first.mNumMeshes = 1;
  first.mMeshes = new unsigned[1]{0};
  auto* mesh = new aiMesh();
  mesh->mNumVertices = 3;
  mesh->mVertices = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->mColors[0] = new aiColor4D[3]{colour, {0, 0, 0, 1}, {1, 1, 1, 1}};
  mesh->mNumFaces = 1;
  mesh->mFaces = new aiFace[1];
  mesh->mFaces[0].mNumIndices = 3;
  mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, lastCorner};
  scene->mNumMeshes = 1;
  scene->mMeshes = new aiMesh* [1] { mesh };
  scene->mNumMaterials = 1;
  scene->mMaterials = new aiMaterial* [1] { new aiMaterial() };
  return scene;
}

TEST(ModelImport, WhatTheRendererCannotTakeIsRefusedOrLeftOut) {
  std::string error;
  // Root and 300 parts: more bones than a skeleton holds.
  EXPECT_FALSE(render::modelFromScene(*sceneWith(300, {1, 1, 1, 1}), "many.glb", error));
  EXPECT_EQ(error, "many.glb: the model has 301 nodes; at most 256 can animate");

  const auto model =
      render::modelFromScene(*sceneWith(2, {2.0f, NAN, -1.0f, 0.5f}), "colours.glb", error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->submeshes.size(), 1u);
  const glm::vec4 first = model->submeshes[0].colours[0];
  EXPECT_EQ(first, glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));  // each channel into 0..1, NaN as 0
  EXPECT_EQ(model->submeshes[0].indices, (std::vector<std::uint32_t>{2, 1, 0}));

  // The only triangle has a corner past the vertices: nothing is left to draw.
  EXPECT_FALSE(render::modelFromScene(*sceneWith(2, {1, 1, 1, 1}, 7), "corner.glb", error));
  EXPECT_EQ(error, "corner.glb: the model has no triangles");
}

std::string word(std::uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
          static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24 & 0xFF)};
}

TEST(ModelImport, OnlyBinaryGltfThatFitsItsFileIsHandedToAssimp) {
  const std::string json = R"({"asset": {"version": "2.0"}})";
  const struct {
    std::string bytes;
    const char* reason;
  } cases[] = {
      // A JSON chunk of 3.6 GB claimed by a file of a few bytes.
      {"glTF" + word(2) + word(48) + word(0xD70009B0u) + "JSON" + json,
       "short.glb: a chunk claims 3607103920 bytes, more than the file holds"},
      {"glTF" + word(2) + word(0xFFFFFF00u) + word(28) + "JSON" + json,
       "short.glb: the header claims 4294967040 bytes, more than the file holds"},
      // Another format is not handed to Assimp, which would try each of its readers on it.
      {R"(<COLLADA version="1.4.1"></COLLADA>)", "short.glb: not a binary glTF model (.glb)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(render::readModelBytes(c.bytes, "glb", "short.glb", error));
    EXPECT_EQ(error, c.reason);
  }
}

}  // namespace
}  // namespace sp::test
