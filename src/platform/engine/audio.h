#pragma once

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// A sound source. Headless it keeps its state: playing or not, volume, how often it started.
class AudioSource : public Component {
 public:
  float volume = 1;
  bool playOnAwake = false;
  float clipLength = 0;  // seconds of game time; 0 plays until stopped

  void play();
  void playDelayed(float delay);  // starts after `delay` seconds of game time
  void stop();
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }

  void onEnabled() override;
  void onUpdate() override;
  static void describe(TypeBuilder<AudioSource>& t);

 private:
  bool playing_ = false;
  int playCount_ = 0;
  double startAt_ = -1;  // a delayed start still to come
  double stopAt_ = -1;

  // Rests while no start or stop is due, so that a quiet source costs a frame nothing.
  void restUnlessWaiting();
};

}  // namespace sp
