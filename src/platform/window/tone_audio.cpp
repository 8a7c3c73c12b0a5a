/*
 * Mixes sine tones into a mono float stream inside SDL's audio callback. The constructor opens and
 * starts the device, and play swaps the voice list under the device lock. SDL holds that lock
 * while it runs fill, which reads the same list and advances each phase.
 */
#include "platform/window/tone_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/log.h"

namespace sp::window {

ToneAudio::ToneAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logInfo("Window: no sound ({})", SDL_GetError());
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = rate_;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = &ToneAudio::fill;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device_ == 0) {
    logInfo("Window: no sound device ({})", SDL_GetError());
    return;
  }
  // Set before playback starts, because fill divides by it.
  rate_ = got.freq;
  SDL_PauseAudioDevice(device_, 0);
}

ToneAudio::~ToneAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void ToneAudio::play(const std::vector<Tone>& tones) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  std::vector<Voice> next;
  next.reserve(tones.size());
  for (const Tone& tone : tones) {
    Voice voice{tone, 0};
    // A tone that was already playing takes over its old phase, so the wave goes on without a
    // click.
    for (const Voice& old : voices_)
      if (old.tone.id == tone.id) voice.phase = old.phase;
    voice.tone.volume = std::clamp(tone.volume, 0.0f, 1.0f);
    next.push_back(voice);
  }
  voices_ = std::move(next);
  SDL_UnlockAudioDevice(device_);
}

void ToneAudio::fill(void* self, std::uint8_t* stream, int length) {
  auto& audio = *static_cast<ToneAudio*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  const int samples = length / static_cast<int>(sizeof(float));
  std::fill(out, out + samples, 0.0f);
  // Quiet enough that a few tones together do not clip.
  constexpr double kLevel = 0.12;
  for (Voice& voice : audio.voices_) {
    const double step = 2 * std::numbers::pi * voice.tone.frequency / audio.rate_;
    for (int i = 0; i < samples; ++i) {
      out[i] += static_cast<float>(kLevel * voice.tone.volume * std::sin(voice.phase));
      // Kept within one turn so the phase does not grow and lose precision. At 440 Hz and 48000
      // samples a second the step is about 0.0576.
      voice.phase = std::fmod(voice.phase + step, 2 * std::numbers::pi);
    }
  }
}

}  // namespace sp::window
