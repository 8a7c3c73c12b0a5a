// A model file as `saddle-patrol check` reads it for its node and clip names (the seeds are the
// game's own small models, whole and cut short).

#include "fuzz/fuzz_support.h"
#include "platform/packages/glb_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sp;
  static const auto file = fuzz::workDir() / "model.glb";
  fuzz::writeFile(file, fuzz::text(data, size));
  std::string error;
  const auto contents = readGlbContents(file, error);
  if (!contents && error.empty()) fuzz::fail("a model was refused without a reason");
  if (contents)
    for (const std::string& node : contents->nodes)
      if (!contents->hasNode(node)) fuzz::fail("a node read from the model is not found by name");
  return 0;
}
