// A model file read into the renderer's data (nodes, bones, submeshes, clips) as the window
// reads it before drawing, checked for what the renderer relies on: every index in range. The
// seeds are the game's own small models, one of them animated, and one cut short.

#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/render/model_import.h"

namespace {

void check(const sp::render::ModelData& model) {
  using sp::fuzz::fail;
  const std::size_t nodes = model.nodes.size();
  if (model.skeletal && nodes > sp::render::kMaxModelBones) fail("more bones than can animate");
  for (std::size_t i = 0; i < nodes; ++i)
    if (model.nodes[i].parent >= static_cast<int>(i)) fail("a node comes before its parent");
  if (model.submeshes.empty()) fail("a model without triangles was read");
  for (const auto& sub : model.submeshes) {
    const std::size_t vertices = sub.positions.size();
    if (sub.node >= nodes) fail("a submesh hangs from no node");
    if (sub.normals.size() != vertices) fail("normals and positions differ in number");
    if (!sub.colours.empty() && sub.colours.size() != vertices) fail("colours for some vertices");
    if (sub.indices.empty() || sub.indices.size() % 3 != 0) fail("not whole triangles");
    for (const auto index : sub.indices)
      if (index >= vertices) fail("a triangle corner past the vertices");
    for (const auto& c : sub.colours)
      for (int k = 0; k < 4; ++k)
        if (!(c[k] >= 0 && c[k] <= 1)) fail("a vertex colour out of 0..1");
    for (const auto& weight : sub.weights)
      if (weight.vertex >= vertices || weight.bone >= nodes) fail("a bone weight out of range");
  }
  for (const auto& clip : model.clips) {
    if (!(clip.length >= 1e-3f)) fail("a clip shorter than a millisecond");
    for (const auto& track : clip.tracks)
      if (track.bone >= nodes) fail("a clip moves a bone that is not there");
  }
}

}  // namespace

// Assimp keeps a few bytes of a broken file it gave up on: its leak, not ours to report.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libassimp.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto model = sp::render::readModelBytes(sp::fuzz::text(data, size), "glb", "model", error);
  if (model)
    check(*model);
  else if (error.empty())
    sp::fuzz::fail("a model was refused without a reason");
  return 0;
}
