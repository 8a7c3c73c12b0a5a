// What the window makes heard of the game's state: the sources that play, at which loudness and
// side, the horse's gait, the settings, and the window's own cues.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "app/window/window_sounds.h"
#include "mission/game_play_manager.h"
#include "platform/engine/audio.h"
#include "platform/packages/rider_controller.h"
#include "platform/store/key_value_store.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

using window::Voice;

// A new fixture, and with it a new SoundScene, is built for each test. The scene remembers the
// health and outcome it saw on earlier calls, so takes count from 1 again.
class WindowSoundsTest : public EngineTest {
 protected:
  // Asks the scene for a fresh list on each call, so a call is also an observation: a fall in
  // health or an outcome is noticed here, with no runFrame between. The order of changes and calls
  // in a test therefore matters.
  std::optional<Voice> voiceOf(const std::string& clip) {
    for (const Voice& voice : scene.voices(engine()))
      if (voice.clip == clip) return voice;
    return std::nullopt;
  }
  AudioSource& source(const std::string& name) {
    return *engine().findObject(name)->getComponent<AudioSource>();
  }

  window::SoundScene scene;
};

TEST(SoundSettings, MissingKeysKeepTheDefaultsAndVolumesStayWithinZeroToOne) {
  struct Case {
    std::optional<float> sound, music;
    std::optional<int> muted;
    float expectedSound, expectedMusic;
    bool expectedMuted;
  };
  // The first row writes no key, so the defaults come through. In the last row 3.0 is cut to 1 and
  // -1.0 is raised to 0.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, 1.0f, 1.0f, false},
      {0.25f, 0.5f, 0, 0.25f, 0.5f, false},
      {3.0f, -1.0f, 1, 1.0f, 0.0f, true},
  };
  // The process id keeps test processes that run at once out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("sp-sound-settings-test-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    // Keys left by an earlier row or run would otherwise fill in for those this row leaves out.
    std::filesystem::remove_all(folder);
    KeyValueStore store(folder);
    if (c.sound) store.setFloat(window::SoundSettings::kSoundVolume, *c.sound);
    if (c.music) store.setFloat(window::SoundSettings::kMusicVolume, *c.music);
    if (c.muted) store.setInt(window::SoundSettings::kMuted, *c.muted);
    const auto read = window::SoundSettings::read(store);
    EXPECT_FLOAT_EQ(read.sound, c.expectedSound);
    EXPECT_FLOAT_EQ(read.music, c.expectedMusic);
    EXPECT_EQ(read.muted, c.expectedMuted);
  }
  std::filesystem::remove_all(folder);
}

TEST(HorseGait, FollowsTheSpeedOverTheGround) {
  // 0.3 still counts as standing, whose gait is the empty string. The samples leave the exact
  // limits between gaits open.
  const std::pair<float, const char*> cases[] = {
      {0.0f, ""}, {0.3f, ""}, {1.5f, "walk"}, {5.0f, "trot"}, {10.0f, "gallop"}};
  for (const auto& [speed, gait] : cases) EXPECT_EQ(window::gaitOf(speed), gait) << speed;
  EXPECT_EQ(window::gaitClip("hooves_walk", "gallop"), "hooves_gallop");
}

TEST_F(WindowSoundsTest, PlayingSourcesSoundAtTheirVolumeTimesTheSettingsAndHoldWhilePaused) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "fields":
      {"clip": "music_menu", "volume": 0.5, "loop": true, "playOnAwake": true}}]},
    {"name": "Click", "components": [{"type": "AudioSource", "fields":
      {"clip": "ui_click", "ignorePause": true}}]},
    {"name": "Nameless", "components": [{"type": "AudioSource", "fields": {"playOnAwake": true}}]}
  ]})"));
  // The first frame starts the playOnAwake sources; Click lacks that flag and waits for play().
  engine().runFrame();
  EXPECT_FALSE(voiceOf("ui_click"));  // not started
  source("Click").play();
  engine().store().setFloat(window::SoundSettings::kSoundVolume, 0.5f);
  engine().store().setFloat(window::SoundSettings::kMusicVolume, 0.2f);
  auto music = voiceOf("music_menu");
  auto click = voiceOf("ui_click");
  ASSERT_TRUE(music && click);
  // 0.5 of the source times 0.2 of the music setting. The sound setting of 0.5 does not touch
  // music; with it the gain would be 0.05.
  EXPECT_FLOAT_EQ(music->gain, 0.1f);
  EXPECT_TRUE(music->loop);
  EXPECT_FLOAT_EQ(click->gain, 0.5f);
  EXPECT_FALSE(click->loop);
  EXPECT_EQ(click->take, 1u);
  EXPECT_EQ(scene.voices(engine()).size(), 2u);  // a source without a clip is not heard

  source("Click").play();
  EXPECT_EQ(voiceOf("ui_click")->take, 2u);  // a new start plays the clip again
  // The music is held but stays in the list; Click plays on because its fields set ignorePause.
  engine().setAudioPaused(true);
  EXPECT_TRUE(voiceOf("music_menu")->paused);
  EXPECT_FALSE(voiceOf("ui_click")->paused);
  engine().setAudioPaused(false);
  // Muting brings the gain to 0 yet keeps the voice listed, while stop() takes it off the list.
  engine().store().setInt(window::SoundSettings::kMuted, 1);
  EXPECT_FLOAT_EQ(voiceOf("music_menu")->gain, 0.0f);
  source("Music").stop();
  EXPECT_FALSE(voiceOf("music_menu"));
}

TEST_F(WindowSoundsTest, SpatialSourcesFadeWithDistanceAndPanToTheirSide) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Eye", "components": [{"type": "Camera"}]},
    {"name": "Near", "position": [3, 0, 2], "components": [{"type": "AudioSource", "fields":
      {"clip": "near", "spatial": true, "playOnAwake": true}}]},
    {"name": "Right", "position": [40, 0, 0], "components": [{"type": "AudioSource", "fields":
      {"clip": "right", "spatial": true, "playOnAwake": true}}]},
    {"name": "Left", "position": [-40, 0, 0], "components": [{"type": "AudioSource", "fields":
      {"clip": "left", "spatial": true, "playOnAwake": true}}]},
    {"name": "Far", "position": [0, 0, 400], "components": [{"type": "AudioSource", "fields":
      {"clip": "far", "spatial": true, "playOnAwake": true}}]},
    {"name": "Flat", "position": [0, 0, 400], "components": [{"type": "AudioSource", "fields":
      {"clip": "flat", "playOnAwake": true}}]}
  ]})"));
  engine().runFrame();
  // Near lies sqrt(3*3 + 2*2), about 3.6 units, from the camera at the origin: too close for any
  // fading.
  EXPECT_FLOAT_EQ(voiceOf("near")->gain, 1.0f);
  const Voice right = *voiceOf("right");
  const Voice left = *voiceOf("left");
  // 40 units lie part way down the fade, so a range is checked instead of the exact curve. Left
  // mirrors Right: equal gain, opposite pan.
  EXPECT_GT(right.gain, 0.2f);
  EXPECT_LT(right.gain, 0.6f);
  EXPECT_FLOAT_EQ(left.gain, right.gain);
  EXPECT_GT(right.pan, 0.5f);
  EXPECT_LT(left.pan, -0.5f);
  // Far and Flat share one position; the spatial flag alone separates silence from full volume.
  EXPECT_FLOAT_EQ(voiceOf("far")->gain, 0.0f);
  EXPECT_FLOAT_EQ(voiceOf("flat")->gain, 1.0f);
}

TEST_F(WindowSoundsTest, HoovesFollowTheHorsesGaitAndStopWhenItStands) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Horse", "components": [{"type": "Horse"}, {"type": "AudioSource", "fields":
      {"clip": "hooves_walk", "loop": true, "playOnAwake": true}}]}]})"));
  GameObject& horse = *engine().findObject("Horse");
  // Moves the horse by speed times the frame time before each frame, and returns the clip heard
  // after the last of 60 frames. What sounds while the gait is still changing is thus ignored.
  const auto clipAfterRiding = [&](float speed) {
    std::string clip;
    for (int frame = 0; frame < 60; ++frame) {
      horse.transform().setPosition(horse.transform().position() +
                                    glm::vec3(0, 0, speed * engine().deltaTime()));
      engine().runFrame();
      const auto voices = scene.voices(engine());
      clip = voices.empty() ? "" : voices.front().clip;
    }
    return clip;
  };
  engine().runFrame();
  // The source is set to loop and play from the start; a standing horse is left out of the list
  // all the same.
  EXPECT_EQ(clipAfterRiding(0), "");
  EXPECT_EQ(clipAfterRiding(2), "hooves_walk");
  EXPECT_EQ(clipAfterRiding(5), "hooves_trot");
  EXPECT_EQ(clipAfterRiding(10), "hooves_gallop");
  EXPECT_EQ(clipAfterRiding(0), "");
}

TEST_F(WindowSoundsTest, TheRidersFallingHealthSoundsAHitEachTime) {
  ASSERT_TRUE(
      load(R"({"objects": [{"name": "Rider", "components": [{"type": "RiderController"}]}]})"));
  auto& rider = *engine().findObject("Rider")->getComponent<RiderController>();
  engine().runFrame();
  // This call also takes in the starting health, against which the next one sees the fall.
  EXPECT_FALSE(voiceOf("player_hit"));
  rider.currentHealth -= 1;
  EXPECT_EQ(voiceOf("player_hit")->take, 1u);
  EXPECT_EQ(voiceOf("player_hit")->take, 1u);  // no new hit: the same take
  rider.currentHealth += 5;                    // healing is no hit
  EXPECT_EQ(voiceOf("player_hit")->take, 1u);
  // From a start of h the health went h - 1, h + 4, h + 2. The last is above the start and still a
  // hit, so each call compares with the health seen by the call before.
  rider.currentHealth -= 2;
  const auto hit = voiceOf("player_hit");
  EXPECT_EQ(hit->take, 2u);
  EXPECT_FALSE(hit->paused);
}

TEST_F(WindowSoundsTest, AMissionWonOrLostSoundsItsStingerOverThePausedAudio) {
  ASSERT_TRUE(load(R"({"objects": [{"name": "Controller", "components": [
    {"type": "GamePlayManager"}]}]})"));
  auto& manager = *engine().findObject("Controller")->getComponent<GamePlayManager>();
  engine().runFrame();
  EXPECT_FALSE(voiceOf("stinger_win"));
  // The outcome pauses the game's audio, so a stinger that obeyed the pause would not be heard.
  manager.LevelComplete();
  ASSERT_TRUE(engine().audioPaused());
  const auto win = voiceOf("stinger_win");
  ASSERT_TRUE(win);
  EXPECT_FALSE(win->paused);
  EXPECT_EQ(voiceOf("stinger_win")->take, 1u);  // once per outcome
  EXPECT_FALSE(voiceOf("stinger_lose"));

  // A second load gives the same SoundScene a new manager; the win it has already sounded must not
  // keep the loss from sounding.
  ASSERT_TRUE(load(R"({"objects": [{"name": "Controller", "components": [
    {"type": "GamePlayManager"}]}]})"));
  engine().runFrame();
  engine().findObject("Controller")->getComponent<GamePlayManager>()->GameOver();
  EXPECT_EQ(voiceOf("stinger_lose")->take, 1u);
}

}  // namespace
}  // namespace sp::test
