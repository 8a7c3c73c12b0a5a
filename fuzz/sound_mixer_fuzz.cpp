// A sound file as the window's mixer loads and plays it, on SDL's dummy audio device, with a list
// of voices that start, change, pause and drop it between frames.
//
// The input: one byte, the number of voice entries (at most 32); 4 bytes per entry; then the
// sound file. An entry: [key 0-3 | loop 4 | paused 8 | clip 0x30], [take 0-3 | ends the frame
// 0x80], [gain /200, 255 for NaN], [pan (b - 127) / 100, 255 for NaN]. Clip 0 and 1 are the
// input's file, 2 a clip of the game, 3 a clip that is not there. Without entries the file
// loops for one frame.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/engine/log.h"
#include "platform/window/sound_mixer.h"

namespace {

namespace fs = std::filesystem;
using sp::window::Voice;

constexpr std::size_t kMostEntries = 32, kEntryBytes = 4;

const fs::path& soundAssets() {
  static const fs::path assets = [] {
    const fs::path folder = sp::fuzz::workDir() / "sound-assets";
    fs::create_directories(folder / "sounds");
    fs::copy_file(fs::path(SP_SOURCE_DIR) / "assets" / "sounds" / "ui_click.ogg",
                  folder / "sounds" / "ui_click.ogg", fs::copy_options::overwrite_existing);
    return folder;
  }();
  return assets;
}

float fraction(std::uint8_t byte, float scale, float offset) {
  if (byte == 255) return std::numeric_limits<float>::quiet_NaN();
  return (static_cast<float>(byte) - offset) / scale;
}

// One mixer for the whole process (opening the audio device is slow), opened before the first
// input so that what the audio library keeps for itself is not taken for that input's leak.
sp::window::SoundMixer& mixer() {
  static sp::window::SoundMixer one(soundAssets());
  return one;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!mixer().available()) sp::fuzz::fail("the dummy audio device did not open");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sp;
  if (size == 0) return 0;
  const std::size_t entries = std::min<std::size_t>(data[0], kMostEntries);
  const std::size_t fileStart = std::min(size, 1 + entries * kEntryBytes);
  fuzz::writeFile(soundAssets() / "sounds" / "fuzzed.ogg",
                  fuzz::text(data + fileStart, size - fileStart));
  setLogEcho(false);
  clearLog();
  // Each input starts with no channel playing and no clip read.
  window::SoundMixer& mixer = ::mixer();
  mixer.reloadClips();
  static const char* const kClips[] = {"fuzzed", "fuzzed", "ui_click", "no_such_clip"};
  std::vector<Voice> voices;
  if (entries == 0) voices.push_back({1, "fuzzed", 1, true, false, 1, 0});
  for (std::size_t i = 1; i + kEntryBytes <= fileStart; i += kEntryBytes) {
    const std::uint8_t* entry = data + i;
    Voice voice;
    voice.key = entry[0] & 3u;
    voice.loop = (entry[0] & 4u) != 0;
    voice.paused = (entry[0] & 8u) != 0;
    voice.clip = kClips[(entry[0] >> 4) & 3u];
    voice.take = entry[1] & 3u;
    voice.gain = fraction(entry[2], 200, 0);
    voice.pan = fraction(entry[3], 100, 127);
    voices.push_back(voice);
    if (entry[1] & 0x80u) {
      mixer.play(voices);
      voices.clear();
    }
  }
  mixer.play(voices);
  return 0;
}
