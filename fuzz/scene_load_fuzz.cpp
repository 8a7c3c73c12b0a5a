// A scene file as the engine reads it from the assets folder, then a few frames of play.

#include "fuzz/fuzz_support.h"
#include "platform/engine/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sp;
  Engine engine(fuzz::gameWithAsset("scenes/Fuzzed.json", fuzz::text(data, size)));
  if (engine.loadSceneNow("Fuzzed")) engine.runFrames(4);
  return 0;
}
