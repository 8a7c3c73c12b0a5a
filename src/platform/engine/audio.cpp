/*
 * Keeps a sound source's playing state against game time: a start raises the count and works out
 * when the clip ends, and the per-frame update turns due times into starts and stops. In both due
 * times -1 means none. Whatever changes them finishes with restUnlessWaiting, so a source with
 * nothing pending is not visited each frame.
 */
#include "platform/engine/audio.h"

#include "platform/engine/asset_paths.h"

#include "platform/engine/asset_json.h"
#include "platform/engine/engine.h"
#include "platform/engine/registration.h"

namespace sp {

void AudioSource::play() {
  startAt_ = -1;
  playing_ = true;
  ++playCount_;
  // A clip of 2.5 seconds started at game time 10 stops at 12.5; with length 0 nothing but stop()
  // ends it.
  stopAt_ = clipLength > 0 ? engine().time().gameTime + clipLength : -1;
  restUnlessWaiting();
}

void AudioSource::playDelayed(float delay) {
  if (delay <= 0) {
    play();
    return;
  }
  // Leaves playing_ alone, so a sound already running goes on until the new start; a second delay
  // replaces the first.
  startAt_ = engine().time().gameTime + delay;
  restUnlessWaiting();
}

void AudioSource::stop() {
  playing_ = false;
  startAt_ = -1;
  stopAt_ = -1;
  restUnlessWaiting();
}

void AudioSource::onEnabled() {
  if (playOnAwake && !playing_) play();
}

void AudioSource::onUpdate() {
  const double now = engine().time().gameTime;
  // The small tolerance absorbs rounding in the summed clock. Starting comes before the stop
  // check, so a restart renews stopAt_ before it is compared.
  if (startAt_ >= 0 && now + 1e-7 >= startAt_) play();
  if (playing_ && stopAt_ >= 0 && now + 1e-7 >= stopAt_) playing_ = false;
  restUnlessWaiting();
}

void AudioSource::restUnlessWaiting() {
  setResting(startAt_ < 0 && !(playing_ && stopAt_ >= 0));
}

std::optional<std::filesystem::path> AudioSource::clipFile(const std::filesystem::path& assetsDir,
                                                           const std::string& clip) {
  if (!isPlainAssetName(clip)) return std::nullopt;
  std::error_code error;
  for (const char* extension : {".ogg", ".wav"}) {
    const std::string relative = "sounds/" + clip + extension;
    std::string refused;
    // Through its real path: a sound file that links out of the assets folder is not played.
    if (auto file = resolveAssetPath(assetsDir, relative, relative, refused);
        file && std::filesystem::is_regular_file(*file, error))
      return file;
  }
  return std::nullopt;
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("volume", &AudioSource::volume);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("clipLength", &AudioSource::clipLength);
  t.field("clip", &AudioSource::clip);
  t.field("loop", &AudioSource::loop);
  t.field("spatial", &AudioSource::spatial);
  t.field("ignorePause", &AudioSource::ignorePause);
  // Writing true to a source that is already playing starts it again and raises playCount.
  t.property<bool>(
      "isPlaying", [](const AudioSource& a) { return a.playing_; },
      [](AudioSource& a, const bool& v) { v ? a.play() : a.stop(); });
  t.property<int>(
      "playCount", [](const AudioSource& a) { return a.playCount_; },
      [](AudioSource&, const int&) {});
  t.op("Play", &AudioSource::play);
  t.op("Stop", &AudioSource::stop);
  t.validate([](const AudioSource& a, std::vector<std::string>& problems) {
    if (!a.clip.empty() && !clipFile(a.engine().assetsDir(), a.clip))
      problems.push_back(fmt::format("field clip: no sound file \"{}\" (.ogg or .wav) in {}",
                                     a.clip, (a.engine().assetsDir() / "sounds").string()));
  });
}

namespace {
const AutoRegister<AudioSource> audioType("AudioSource");
}

}  // namespace sp
