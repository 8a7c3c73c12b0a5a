// The mixer on SDL's dummy audio device: channels start, restart, stop and play out as the list
// of voices says, and a missing clip is reported once.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/engine/log.h"
#include "platform/window/sound_mixer.h"

namespace sp::test {
namespace {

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

}  // namespace
}  // namespace sp::test
