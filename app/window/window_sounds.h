#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/window/sound_mixer.h"

namespace sp {
class Engine;
class KeyValueStore;
}  // namespace sp

namespace sp::window {

// The player's sound settings, kept in the key-value store by the settings panel.
struct SoundSettings {
  static constexpr const char* kSoundVolume = "SettingsSoundVolume";
  static constexpr const char* kMusicVolume = "SettingsMusicVolume";
  static constexpr const char* kMuted = "SettingsMuted";

  float sound = 1;  // 0..1, the effects
  float music = 1;  // 0..1, clips named music_...
  bool muted = false;

  // Missing keys keep their defaults; a volume out of 0..1 is brought into it.
  static SoundSettings read(const KeyValueStore& store);
};

// A horse's gait from its speed over the ground (metres per second): "" standing, "walk", "trot",
// "gallop".
std::string gaitOf(float speed);

// The clip of a gait: the last "_word" of the horse's clip ("hooves_walk") becomes the gait.
std::string gaitClip(const std::string& clip, const std::string& gait);

// What the game sounds like this frame, from its state: every playing audio source with a clip,
// at its volume, faded and panned from the camera when it is spatial, held while the engine's
// audio is paused; a horse's hooves by its gait. On top, the window's own cues from the game's
// state: a hit sound when the rider's health falls, and a stinger when a mission is won or lost
// (these play over the paused audio of the end panels).
class SoundScene {
 public:
  std::vector<Voice> voices(Engine& engine);

 private:
  struct Horse {
    glm::vec3 at{0};
    float speed = 0;
  };
  struct Outcome {
    bool complete = false, failed = false;
  };
  void watchRiders(const Engine& engine);
  void watchMissions(const Engine& engine);
  // Measures a horse's speed since the last frame into `seen` (what is kept for the next one).
  float horseSpeed(const Engine& engine, std::uint64_t key, const glm::vec3& at,
                   std::unordered_map<std::uint64_t, Horse>& seen) const;

  // Keyed by component serial; each map holds only what the last frame saw.
  std::unordered_map<std::uint64_t, Horse> horses_;
  std::unordered_map<std::uint64_t, int> health_;
  std::unordered_map<std::uint64_t, Outcome> outcomes_;
  // How often each cue has started: a new count starts it again.
  std::uint64_t hits_ = 0, wins_ = 0, losses_ = 0;
};

}  // namespace sp::window
