#include "platform/window/sound_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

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

std::uint32_t littleEndian(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A chunk's name as text: letters, digits and punctuation as they are, other bytes as \xNN.
std::string printable(std::string_view name) {
  std::string text;
  for (const char c : name)
    if (c >= ' ' && c <= '~')
      text += c;
    else
      text += fmt::format("\\x{:02X}", static_cast<unsigned char>(c));
  return text;
}

// A WAV file's chunks must fit in the file: the decoder allocates what a chunk claims before it
// reads, so a short file claiming gigabytes would take them. The decoder also takes a file that
// starts at "WAVE", without its RIFF header. Empty when they fit (or the file is not a WAV file),
// else what does not.
std::string wavChunksProblem(std::FILE* in, std::uint64_t fileBytes) {
  unsigned char header[12];
  const std::size_t read = std::fread(header, 1, sizeof header, in);
  std::uint64_t offset = 0;
  if (read >= 4 && std::memcmp(header, "WAVE", 4) == 0)
    offset = 4;
  else if (read == sizeof header && std::memcmp(header, "RIFF", 4) == 0 &&
           std::memcmp(header + 8, "WAVE", 4) == 0)
    offset = sizeof header;
  else
    return {};
  unsigned char chunk[8];
  while (offset + sizeof chunk <= fileBytes &&
         std::fseek(in, static_cast<long>(offset), SEEK_SET) == 0 &&
         std::fread(chunk, 1, sizeof chunk, in) == sizeof chunk) {
    const std::uint64_t bytes = littleEndian(chunk + 4);
    if (offset + sizeof chunk + bytes > fileBytes)
      return fmt::format("its chunk \"{}\" claims {} bytes, more than the file holds",
                         printable(std::string_view(reinterpret_cast<char*>(chunk), 4)), bytes);
    offset += sizeof chunk + bytes + (bytes & 1);  // chunks start on even offsets
  }
  return {};
}

// The decoder is handed the file and it is closed here whatever happens: on some broken files
// the decoder returns without closing what it was given to close.
Mix_Chunk* readClip(const std::filesystem::path& file, std::string& problem) {
  std::error_code ec;
  const std::uint64_t fileBytes = std::filesystem::file_size(file, ec);
  if (std::FILE* in = ec ? nullptr : std::fopen(file.c_str(), "rb")) {
    problem = wavChunksProblem(in, fileBytes);
    std::fclose(in);
    if (!problem.empty()) return nullptr;
  }
  SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
  Mix_Chunk* loaded = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
  if (source) SDL_RWclose(source);
  if (!loaded) problem = Mix_GetError();
  return loaded;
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

void SoundMixer::reloadClips() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  playing_.clear();
  for (auto& [name, loaded] : chunks_)
    if (loaded) Mix_FreeChunk(loaded);
  chunks_.clear();
  reportedFull_ = false;
}

Mix_Chunk* SoundMixer::chunk(const std::string& clip) {
  if (auto found = chunks_.find(clip); found != chunks_.end()) return found->second;
  Mix_Chunk* loaded = nullptr;
  const auto file = AudioSource::clipFile(assets_, clip);
  if (!file)
    logError("Window: no sound file \"{}\" (.ogg or .wav) in {}", clip,
             (assets_ / "sounds").string());
  else if (std::string problem; !(loaded = readClip(*file, problem)))
    logError("Window: cannot read the sound {}: {}", file->string(), problem);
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
