// A template file placed into a small running scene, twice (the second from the cache), once
// under a parent, then a few frames of play.

#include <glm/gtc/quaternion.hpp>

#include "fuzz/fuzz_support.h"
#include "platform/engine/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sp;
  Engine engine(fuzz::gameWithAsset("templates/fuzzed.json", fuzz::text(data, size)));
  static const auto scene = nlohmann::json::parse(
      R"({"objects": [{"id": 1, "name": "Holder"}, {"id": 2, "name": "Child", "parent": 1}]})");
  if (!engine.loadSceneFromJson(scene, "Base", "scenes/Base.json")) fuzz::fail("base scene");
  const glm::quat turned = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
  if (engine.instantiate("fuzzed", {1, 2, 3}, turned) != nullptr) {
    engine.instantiate("fuzzed", {0, 0, 0}, glm::quat(1, 0, 0, 0),
                       engine.findObject("Child", true));
    engine.runFrames(4);
  }
  return 0;
}
