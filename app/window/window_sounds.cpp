#include "app/window/window_sounds.h"

#include <functional>
#include <string>

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"

namespace sp::window {

std::vector<Tone> tonesOf(const Engine& engine) {
  std::vector<Tone> tones;
  if (engine.audioPaused()) return tones;
  for (const AudioSource* source : engine.findObjectsOfType<AudioSource>()) {
    if (!source->isPlaying() || source->volume <= 0) continue;
    const std::size_t hash = std::hash<std::string>{}(source->gameObject().name());
    // Two octaves from A3; a source that plays until stopped (music, engines) hums an octave down.
    float frequency = 220.0f * static_cast<float>(1 + hash % 24) / 6.0f + 220.0f;
    if (source->clipLength <= 0) frequency /= 2;
    tones.push_back({source->serial(), frequency, source->volume});
  }
  return tones;
}

}  // namespace sp::window
