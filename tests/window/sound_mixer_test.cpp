// The mixer on SDL's dummy audio device: channels start, restart, stop and play out as the list
// of voices says, and a missing clip is reported once.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/engine/log.h"
#include "platform/window/sound_mixer.h"

namespace sp::test {
namespace {

using window::SoundMixer;
using window::Voice;

class SoundMixerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  SoundMixerTest() {
    setLogEcho(false);
    clearLog();
  }
  // Waits (a few seconds at most) until no channel plays.
  static bool playedOut() {
    for (int i = 0; i < 300 && Mix_Playing(-1) > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Mix_Playing(-1) == 0;
  }

  window::SoundMixer mixer{std::filesystem::path(SP_SOURCE_DIR) / "assets"};
};

TEST_F(SoundMixerTest, VoicesStartRestartAndStopAsTheListSays) {
  ASSERT_TRUE(mixer.available());
  const Voice click{1, "ui_click", 1, false, false, 1, 0};
  const Voice music{2, "music_menu", 1, true, false, 0.5f, -0.5f};
  mixer.play({click, music});
  EXPECT_EQ(Mix_Playing(-1), 2);
  mixer.play({click});  // the music left the list: it stops
  EXPECT_EQ(Mix_Playing(-1), 1);
  ASSERT_TRUE(playedOut());
  mixer.play({click});  // the same take that played out is not played again
  EXPECT_EQ(Mix_Playing(-1), 0);
  Voice again = click;
  again.take = 2;
  mixer.play({again});
  EXPECT_EQ(Mix_Playing(-1), 1);
  Voice paused = music;
  paused.paused = true;
  mixer.play({again, paused});
  EXPECT_EQ(Mix_Paused(-1), 1);
}

TEST_F(SoundMixerTest, AMissingClipIsReportedOnceAndTheOthersStillPlay) {
  ASSERT_TRUE(mixer.available());
  const Voice missing{1, "no_such_clip", 1, true, false, 1, 0};
  const Voice siren{2, "siren", 1, true, false, 1, 0};
  for (int frame = 0; frame < 3; ++frame) mixer.play({missing, siren});
  EXPECT_EQ(Mix_Playing(-1), 1);
  int reports = 0;
  for (const auto& line : logLines())
    if (line.text.find("no sound file \"no_such_clip\"") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
}

// An assets folder of the test's own with a sounds/ folder.
class BrokenClipsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  BrokenClipsTest() {
    setLogEcho(false);
    clearLog();
    std::filesystem::create_directories(assets_ / "sounds");
    std::filesystem::copy_file(std::filesystem::path(SP_SOURCE_DIR) / "assets/sounds/ui_click.ogg",
                               assets_ / "sounds/ui_click.ogg");
  }
  ~BrokenClipsTest() override { std::filesystem::remove_all(assets_); }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(assets_ / "sounds" / name, std::ios::binary) << bytes;
  }
  static int reportsOf(const std::string& text) {
    int reports = 0;
    for (const auto& line : logLines())
      if (line.text.find(text) != std::string::npos) ++reports;
    return reports;
  }

  const std::filesystem::path assets_ =
      std::filesystem::temp_directory_path() / ("sp-sound-test-" + std::to_string(::getpid()));
};

// A WAV header: RIFF, WAVE, a 16-byte format chunk (mono, 8000 Hz, 8-bit), then a data chunk
// that claims `dataBytes` and holds `samples`.
std::string wav(std::uint32_t dataBytes, const std::string& samples) {
  const auto word = [](std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
                       static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24 & 0xFF)};
  };
  const auto half = [](std::uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  return "RIFF" + word(36 + dataBytes) + "WAVE" + "fmt " + word(16) + half(1) + half(1) +
         word(8000) + word(8000) + half(1) + half(8) + "data" + word(dataBytes) + samples;
}

TEST_F(BrokenClipsTest, BrokenFilesAreReportedOnceAndPlayAfterBeingMended) {
  SoundMixer mixer{assets_};
  ASSERT_TRUE(mixer.available());
  write("junk.ogg", "not a sound");
  // Short files whose data chunk claims 4 GB: refused before the decoder allocates that much,
  // whole or without the RIFF header (which the decoder takes too).
  write("huge.wav", wav(0xFFFFFFFFu, std::string(64, '\x80')));
  write("headless.wav", wav(0xFE0201E0u, std::string(64, '\x80')).substr(8));
  const Voice junk{1, "junk", 1, true, false, 1, 0};
  const Voice huge{2, "huge", 1, true, false, 1, 0};
  const Voice click{3, "ui_click", 1, true, false, 1, 0};
  const Voice headless{4, "headless", 1, true, false, 1, 0};
  for (int frame = 0; frame < 3; ++frame) mixer.play({junk, huge, click, headless});
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(reportsOf("headless.wav: its chunk \"data\" claims 4261544416 bytes"), 1);
  EXPECT_EQ(reportsOf("cannot read the sound " + (assets_ / "sounds/junk.ogg").string()), 1);
  EXPECT_EQ(reportsOf("huge.wav: its chunk \"data\" claims 4294967295 bytes, more than the file "
                      "holds"),
            1);
  write("huge.wav", wav(64, std::string(64, '\x80')));
  mixer.play({junk, huge, click});
  EXPECT_EQ(Mix_Playing(-1), 1);  // read once: the mended file is not read again by itself
  mixer.reloadClips();
  EXPECT_EQ(Mix_Playing(-1), 0);
  mixer.play({junk, huge, click});
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_EQ(reportsOf("junk.ogg"), 2);  // forgotten with the others, so reported again
}

}  // namespace
}  // namespace sp::test
