#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// A sound source. Headless it keeps its state: playing or not, volume, how often it started; the
// window plays its clip from that state.
class AudioSource : public Component {
 public:
  float volume = 1;
  bool playOnAwake = false;
  float clipLength = 0;  // seconds of game time; 0 plays until stopped
  // The sound file under the assets' sounds/ folder, without its extension (.ogg or .wav); a
  // name that starts with "music_" is music and follows the music volume.
  std::string clip;
  bool loop = false;     // the clip repeats while the source plays; otherwise once per start
  bool spatial = false;  // fades with the distance from the camera, panned to its side
  // Goes on while the engine's audio is paused: a button's click on the pause panel, the sound
  // of what ended a mission.
  bool ignorePause = false;

  void play();
  void playDelayed(float delay);  // starts after `delay` seconds of game time
  void stop();
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }

  void onEnabled() override;
  void onUpdate() override;
  static void describe(TypeBuilder<AudioSource>& t);

  // The file of `clip` in `assetsDir`, the .ogg before the .wav; none when neither exists or the
  // name is not a plain file name.
  static std::optional<std::filesystem::path> clipFile(const std::filesystem::path& assetsDir,
                                                       const std::string& clip);

 private:
  bool playing_ = false;
  int playCount_ = 0;
  double startAt_ = -1;  // a delayed start still to come
  double stopAt_ = -1;

  // Rests while no start or stop is due, so that a quiet source costs a frame nothing.
  void restUnlessWaiting();
};

}  // namespace sp
