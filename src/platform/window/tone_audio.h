#pragma once

#include <cstdint>
#include <vector>

namespace sp::window {

// A generated tone: a sine wave at `frequency` hertz, `volume` 0..1.
struct Tone {
  std::uint64_t id = 0;  // the same id keeps its phase from one frame to the next
  float frequency = 440;
  float volume = 0;
};

// Plays tones through SDL's audio device. Without a device it stays silent and says so once.
class ToneAudio {
 public:
  ToneAudio();
  ~ToneAudio();
  ToneAudio(const ToneAudio&) = delete;
  ToneAudio& operator=(const ToneAudio&) = delete;

  bool available() const { return device_ != 0; }
  // Replaces what is playing.
  void play(const std::vector<Tone>& tones);

 private:
  struct Voice {
    Tone tone;
    double phase = 0;
  };
  static void fill(void* self, std::uint8_t* stream, int length);

  std::uint32_t device_ = 0;
  int rate_ = 48000;
  std::vector<Voice> voices_;  // guarded by the device lock
};

}  // namespace sp::window
