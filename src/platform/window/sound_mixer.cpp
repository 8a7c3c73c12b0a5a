#include "platform/window/sound_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/audio.h"
#include "platform/engine/log.h"

namespace sp::window {
namespace {

int volumeOf(float gain) {
  if (!(gain > 0)) return 0;
  return static_cast<int>(std::lround(std::min(gain, 1.0f) * MIX_MAX_VOLUME));
}

// The pan as one number, -255 (left only) .. 255 (right only), so that a change is cheap to see.
int panOf(float pan) {
  if (!(std::abs(pan) <= 1)) pan = 0;
  return static_cast<int>(std::lround(pan * 255));
}

}  // namespace

SoundMixer::SoundMixer(std::filesystem::path assetsFolder) : assets_(std::move(assetsFolder)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logInfo("Window: no sound ({})", SDL_GetError());
    return;
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    logInfo("Window: no Ogg Vorbis decoder ({}); only .wav clips play", Mix_GetError());
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    logInfo("Window: no sound device ({})", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
}

SoundMixer::~SoundMixer() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, loaded] : chunks_)
    if (loaded) Mix_FreeChunk(loaded);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SoundMixer::chunk(const std::string& clip) {
  if (auto found = chunks_.find(clip); found != chunks_.end()) return found->second;
  Mix_Chunk* loaded = nullptr;
  const auto file = AudioSource::clipFile(assets_, clip);
  if (!file)
    logError("Window: no sound file \"{}\" (.ogg or .wav) in {}", clip,
             (assets_ / "sounds").string());
  else if (!(loaded = Mix_LoadWAV(file->string().c_str())))
    logError("Window: cannot read the sound {}: {}", file->string(), Mix_GetError());
  chunks_.emplace(clip, loaded);
  return loaded;
}

void SoundMixer::apply(const Voice& voice, Channel& playing) {
  if (playing.channel < 0) return;
  if (const int volume = volumeOf(voice.gain); volume != playing.volume) {
    Mix_Volume(playing.channel, volume);
    playing.volume = volume;
  }
  if (const int pan = panOf(voice.pan); pan != playing.pan) {
    Mix_SetPanning(playing.channel, static_cast<Uint8>(std::min(255, 255 - pan)),
                   static_cast<Uint8>(std::min(255, 255 + pan)));
    playing.pan = pan;
  }
  if (voice.paused != playing.paused) {
    voice.paused ? Mix_Pause(playing.channel) : Mix_Resume(playing.channel);
    playing.paused = voice.paused;
  }
}

void SoundMixer::start(const Voice& voice, Channel& playing) {
  if (playing.channel >= 0) Mix_HaltChannel(playing.channel);
  playing = Channel{};
  playing.clip = voice.clip;
  playing.take = voice.take;
  Mix_Chunk* loaded = chunk(voice.clip);
  if (!loaded) return;
  const int channel = Mix_PlayChannel(-1, loaded, voice.loop ? -1 : 0);
  if (channel < 0) {
    if (!reportedFull_)
      logInfo("Window: all {} sound channels busy; quieter sounds wait", kChannels);
    reportedFull_ = true;
    return;
  }
  // A channel comes back with the volume, pan and pause its last sound left.
  Mix_Volume(channel, 0);
  Mix_SetPanning(channel, 255, 255);
  Mix_Resume(channel);
  playing.channel = channel;
  playing.volume = 0;
  apply(voice, playing);
}

void SoundMixer::play(const std::vector<Voice>& voices) {
  if (!open_) return;
  // Clips that played out give their channels back first, before new voices ask for one.
  for (auto& [key, playing] : playing_)
    if (playing.channel >= 0 && !Mix_Playing(playing.channel)) playing.channel = -1;
  std::unordered_map<std::uint64_t, Channel> next;
  std::vector<const Voice*> order;
  order.reserve(voices.size());
  for (const Voice& voice : voices) order.push_back(&voice);
  std::stable_sort(order.begin(), order.end(),
                   [](const Voice* a, const Voice* b) { return a->gain > b->gain; });
  for (const Voice* voice : order) {
    if (next.count(voice->key)) continue;
    auto old = playing_.find(voice->key);
    Channel playing;
    playing.channel = -2;  // not heard before
    if (old != playing_.end()) playing = old->second;
    if (old != playing_.end()) playing_.erase(old);
    const bool fresh =
        playing.channel == -2 || playing.clip != voice->clip || playing.take != voice->take;
    // A loop that lost its channel (all were busy) tries again.
    if (fresh || (voice->loop && playing.channel < 0))
      start(*voice, playing);
    else
      apply(*voice, playing);
    next.emplace(voice->key, std::move(playing));
  }
  for (auto& [key, gone] : playing_)
    if (gone.channel >= 0) Mix_HaltChannel(gone.channel);
  playing_ = std::move(next);
}

}  // namespace sp::window
