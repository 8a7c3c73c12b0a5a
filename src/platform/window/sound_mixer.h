#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace sp::window {

// One sound that should be heard now. The same key keeps its channel from one frame to the next.
struct Voice {
  std::uint64_t key = 0;
  std::string clip;        // a file of the sounds folder, without .ogg or .wav
  std::uint64_t take = 0;  // a new take starts the clip again from its beginning
  bool loop = false;       // repeats until it leaves the list; otherwise plays its clip once
  bool paused = false;
  float gain = 1;  // 0..1
  float pan = 0;   // -1 left .. 1 right
};

// Plays voices through SDL_mixer. Without an audio device, or for a clip file that is missing or
// unreadable, it stays silent and says so once.
class SoundMixer {
 public:
  static constexpr int kChannels = 32;

  // Clips are read from the sounds/ folder of `assetsFolder`.
  explicit SoundMixer(std::filesystem::path assetsFolder);
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  bool available() const { return open_; }
  // Starts, keeps, changes and stops channels so that what sounds is `voices`: a voice missing
  // from the list stops; the loudest come first when channels run short.
  void play(const std::vector<Voice>& voices);
  // Stops every channel and forgets the clips read so far: the next voices read their files
  // again, as a clip edited on disk now sounds.
  void reloadClips();

 private:
  struct Channel {
    int channel = -1;  // -1: its clip has played out
    std::string clip;
    std::uint64_t take = 0;
    bool paused = false;
    int volume = -1;
    int pan = 0;
  };
  Mix_Chunk* chunk(const std::string& clip);
  void start(const Voice& voice, Channel& playing);
  static void apply(const Voice& voice, Channel& playing);

  std::filesystem::path assets_;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file could not be read
  std::unordered_map<std::uint64_t, Channel> playing_;
  bool reportedFull_ = false;
};

}  // namespace sp::window
