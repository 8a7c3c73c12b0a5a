#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/autopilot/campaign.h"
#include "app/game_start.h"
#include "app/headless_run.h"
#include "app/replay/replay_run.h"
#include "app/replay/state_hash.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/sdk/primary_ad_network.h"
#include "platform/sdk/secondary_ad_network.h"
#include "state/stored_settings.h"

namespace sp::replay {
namespace {

std::filesystem::path assets() {
  return std::filesystem::path(SP_SOURCE_DIR) / "assets";
}

// Gives every test a temporary folder of its own for data and replay files, removed again
// afterwards.
class ReplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "saddle-patrol-replay-test-XXXXXX").string();
    // mkdtemp writes the real name over the six X's in place, so the pattern has to be a writable
    // string and dir_ is set after the call.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;
    setLogEcho(false);
  }
  void TearDown() override {
    // With an error code remove_all reports a failure instead of throwing, so a cleanup that fails
    // does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Fatal assertions need a void function, so a file that cannot be read marks the test as failed
  // and yields an empty Replay.
  Replay read(const std::filesystem::path& file) {
    std::ifstream in(file);
    ReadResult result = readReplay(in);
    EXPECT_TRUE(result.replay) << result.error;
    return result.replay ? *result.replay : Replay{};
  }
  void write(const Replay& replay, const std::filesystem::path& file) {
    std::ofstream out(file);
    writeReplay(replay, out);
  }
  // Plays the file with the given assets and nothing else from the test: the data folder of the
  // recording is not passed on. When output is given, its old text is replaced.
  int replayStatus(const std::filesystem::path& file, std::string* output = nullptr) {
    std::ostringstream out;
    PlayOptions options;
    options.assetsDir = assets();
    const int status = runReplay(file, options, out);
    if (output) *output = out.str();
    return status;
  }

  std::filesystem::path dir_;
};

// A player's short session, fed through the recorder as a window would feed it: from the
// loading screen through the menus into mission 1, then riding and shooting for a while.
using Play = std::function<void(Engine&, InputRecorder&)>;

// Stops without a failure once the limit is used up; the caller sees a missed scene through what
// comes after. Runs no frame if the scene is already active.
void runUntil(Engine& engine, const std::string& scene, int limit) {
  for (int i = 0; i < limit && engine.activeSceneName() != scene; ++i) engine.runFrame();
}

// Walks from the loading screen to mission 1. The answers of the clicks are ignored because some
// buttons are not there on each run, which lets the same walk serve a first session and a later
// one.
void menusIntoMission(Engine& engine, InputRecorder& input) {
  runUntil(engine, "MainMenu", 900);
  engine.runFrame();
  input.clickNamed("SkipButton");  // the intro, shown on a first run only
  input.clickNamed("ClaimButton");
  engine.runFrames(3);
  input.clickNamed("PlayButton");
  runUntil(engine, "VehicleSelection", 400);
  input.clickNamed("SelectButton");
  runUntil(engine, "ModeSelection", 10);
  input.clickNamed("LevelsButton");
  input.clickNamed("ContinueButton");
  runUntil(engine, "LevelSelection", 10);
  input.clickNamed("Mission1");
  runUntil(engine, "GamePlay", 400);
  engine.runFrames(2);
}

// Takes 180 frames and leaves Vertical at 1. The Horizontal value of 0.5 is looked up again by the
// test that steers the other way, so the two must change together.
void rideAndShoot(Engine& engine, InputRecorder& input) {
  input.clickNamed("ObjectiveOkButton");
  input.setAxis("Vertical", 1);
  engine.runFrames(90);
  input.setAxis("Horizontal", 0.5f);
  input.pressButton("RT");
  engine.runFrames(30);
  input.releaseButton("RT");
  input.setAxis("Horizontal", 0);
  input.tapKey("escape");
  engine.runFrames(60);
}

// Records `play` from the data folder `data` into `file`; returns the state hash it ended in.
std::uint64_t record(const std::filesystem::path& data, const std::filesystem::path& file,
                     const Play& play) {
  // Statics would carry over from an Engine that ran earlier in this process, and the recording
  // would not start from a clean state.
  Registry::instance().resetStatics();
  EngineConfig config;
  config.assetsDir = assets();
  config.dataDir = data;
  config.seed = 11;
  Engine engine(config);
  InputRecorder input(engine);
  ReplayHeader settings;
  // Must equal the seed in the config above: the header is where a replay learns which seed the
  // game ran with.
  settings.seed = 11;
  // Made before launchGame, so the launch falls within the recording.
  Recording recording(engine, input, settings);
  EXPECT_TRUE(launchGame(engine));
  play(engine, input);
  // Taken where the inputs end, before quit() can alter the state, and stored in the file as the
  // value a replay has to reach.
  const std::uint64_t hash = stateHash(engine);
  EXPECT_EQ(recording.save(file, hash), "");
  engine.quit();
  return hash;
}

const Play kSession = [](Engine& engine, InputRecorder& input) {
  menusIntoMission(engine, input);
  rideAndShoot(engine, input);
};

TEST_F(ReplayRun, AScriptedSessionReplaysToItsHashAndAChangedOneDoesNot) {
  const auto file = dir_ / "session.replay";
  const std::uint64_t hash = record(dir_ / "data", file, kSession);
  Replay replay = read(file);
  EXPECT_EQ(replay.hash, hash);
  EXPECT_GT(replay.frames, 600);
  EXPECT_GE(replay.events.size(), 10u);

  std::string output;
  EXPECT_EQ(replayStatus(file, &output), 0) << output;
  EXPECT_NE(output.find("the same"), std::string::npos) << output;

  // One input altered: the rider steers the other way, and the rider is seen elsewhere at the
  // next checkpoint.
  bool altered = false;
  for (InputEvent& event : replay.events)
    if (event.kind == InputKind::Axis && event.name == "Horizontal" && event.value == 0.5f) {
      event.value = -0.5f;
      altered = true;
    }
  ASSERT_TRUE(altered);
  const auto changed = dir_ / "changed.replay";
  write(replay, changed);
  EXPECT_EQ(replayStatus(changed, &output), 1) << output;
  EXPECT_NE(output.find("goes elsewhere at frame"), std::string::npos) << output;
  EXPECT_NE(output.find("rider pose"), std::string::npos) << output;

  // One input dropped: the mission is never chosen, and the replay says where it went astray.
  Replay dropped = read(file);
  std::erase_if(dropped.events, [](const InputEvent& e) { return e.name.ends_with("Mission1"); });
  write(dropped, changed);
  EXPECT_EQ(replayStatus(changed, &output), 1) << output;
  EXPECT_NE(output.find("not as recorded"), std::string::npos) << output;
}

// The first frame named in "goes elsewhere at frame N", or -1.
std::int64_t divergenceFrame(const std::string& output) {
  const std::string mark = "goes elsewhere at frame ";
  const std::size_t at = output.find(mark);
  return at == std::string::npos ? -1 : std::stoll(output.substr(at + mark.size()));
}

TEST_F(ReplayRun, SteeringChangedBeforeGoingHomeIsFoundAtTheNextCheckpoint) {
  // The rider lets go of the throttle, pauses and goes home to the main menu, where the final
  // state no longer shows how he rode.
  const auto file = dir_ / "home.replay";
  record(dir_ / "data", file, [](Engine& engine, InputRecorder& input) {
    menusIntoMission(engine, input);
    input.clickNamed("ObjectiveOkButton");
    input.setAxis("Vertical", 1);
    engine.runFrames(90);
    input.setAxis("Vertical", 0);
    engine.runFrames(30);
    EXPECT_EQ(input.clickNamed("PauseButton"), "");
    engine.runFrames(2);
    EXPECT_EQ(input.clickNamed("PauseHomeButton"), "");
    runUntil(engine, "MainMenu", 600);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    engine.runFrames(30);
  });
  std::string output;
  ASSERT_EQ(replayStatus(file, &output), 0) << output;

  // The throttle let go of 26 frames earlier.
  Replay replay = read(file);
  const auto release = std::find_if(replay.events.begin(), replay.events.end(), [](auto& e) {
    return e.kind == InputKind::Axis && e.name == "Vertical" && e.value == 0;
  });
  ASSERT_NE(release, replay.events.end());
  release->frame -= 26;
  const auto changed = dir_ / "changed.replay";
  write(replay, changed);
  EXPECT_EQ(replayStatus(changed, &output), 1) << output;
  const std::int64_t at = divergenceFrame(output);
  EXPECT_GT(at, release->frame) << output;
  EXPECT_LE(at, release->frame + 60) << output;
  EXPECT_NE(output.find("scene \"GamePlay\""), std::string::npos) << output;
  EXPECT_NE(output.find("rider pose"), std::string::npos) << output;

  // A file of the first version has no checkpoints: it is played to its end and checked by its
  // final hash alone.
  replay.checkpoints.clear();
  std::ostringstream text;
  writeReplay(replay, text);
  std::string firstVersion = text.str();
  firstVersion.replace(firstVersion.find("\"replay\":2"), 10, "\"replay\":1");
  std::ofstream(changed) << firstVersion;
  EXPECT_EQ(replayStatus(changed, &output), 0) << output;
  EXPECT_EQ(divergenceFrame(output), -1) << output;
}

TEST_F(ReplayRun, AReplayStartsFromTheProgressItWasRecordedWith) {
  // A first session leaves progress behind (first-run keys, the intro seen); the second one,
  // recorded on top of it, takes another road through the main menu.
  record(dir_ / "data", dir_ / "first.replay", kSession);
  const auto second = dir_ / "second.replay";
  record(dir_ / "data", second, [](Engine& engine, InputRecorder& input) {
    menusIntoMission(engine, input);
    engine.runFrames(30);
  });
  const Replay replay = read(second);
  // Shows that the first session's progress went into the header of the second file.
  EXPECT_FALSE(replay.header.store.empty());
  std::string output;
  // The replay gets the file but not the data folder, so the progress has to come from the header.
  EXPECT_EQ(replayStatus(second, &output), 0) << output;
}

TEST_F(ReplayRun, AHeadlessRunWithItsSettingsIsRecordedAndReplayed) {
  HeadlessOptions options;
  options.frames = 240;
  options.seed = 5;
  options.offline = true;
  options.adFaults = {{"video", "skip"}};
  options.dataDir = (dir_ / "data").string();
  options.record = (dir_ / "headless.replay").string();
  // runHeadless is called directly here, without record(), so the test does the reset.
  Registry::instance().resetStatics();
  ASSERT_EQ(runHeadless(options), 0);
  const Replay replay = read(dir_ / "headless.replay");
  EXPECT_TRUE(replay.header.offline);
  EXPECT_EQ(replay.header.adFaults, options.adFaults);
  EXPECT_EQ(replay.frames, 240);
  std::string output;
  EXPECT_EQ(replayStatus(dir_ / "headless.replay", &output), 0) << output;

  // The same file with the connection restored plays another run.
  Replay online = replay;
  online.header.offline = false;
  write(online, dir_ / "online.replay");
  EXPECT_EQ(replayStatus(dir_ / "online.replay", &output), 1) << output;
}

TEST_F(ReplayRun, ARecordedCampaignReplaysToItsHashAndOneChangedSteeringIsFound) {
  autopilot::CampaignOptions options;
  options.assetsDir = assets();
  options.lastMission = 2;
  options.seed = 3;
  options.record = dir_ / "campaign.replay";
  std::ostringstream out;
  ASSERT_EQ(autopilot::runCampaign(options, out), 0) << out.str();
  const std::string printed = out.str().substr(out.str().rfind("hash ") + 5, 16);
  const Replay replay = read(*options.record);
  EXPECT_EQ(fmt::format("{:016x}", replay.hash), printed);
  EXPECT_EQ(replay.header.source, "campaign");
  std::string output;
  EXPECT_EQ(replayStatus(*options.record, &output), 0) << output;

  // One steering input of mission 1 changed, two seconds into the mission: the replay stops at
  // the first checkpoint after it, at most a game second later.
  const auto inMission = std::find_if(replay.checkpoints.begin(), replay.checkpoints.end(),
                                      [](const Checkpoint& c) { return c.scene == "GamePlay"; });
  ASSERT_NE(inMission, replay.checkpoints.end());
  Replay steered = replay;
  const auto steering =
      std::find_if(steered.events.begin(), steered.events.end(), [&](const InputEvent& e) {
        return e.kind == InputKind::Axis && e.frame > inMission->frame + 120;
      });
  ASSERT_NE(steering, steered.events.end());
  steering->value = steering->value == 0 ? 1 : -steering->value;
  write(steered, dir_ / "steered.replay");
  EXPECT_EQ(replayStatus(dir_ / "steered.replay", &output), 1) << output;
  const std::int64_t at = divergenceFrame(output);
  EXPECT_GT(at, steering->frame) << output;
  EXPECT_LE(at, steering->frame + 60) << output;
  EXPECT_NE(output.find("scene \"GamePlay\""), std::string::npos) << output;
  EXPECT_NE(output.find("rider pose"), std::string::npos) << output;
}

// How often the ad networks' records show `step` for rewarded videos.
int rewardedSteps(Engine& engine, AdStep step) {
  int count = 0;
  if (auto* primary = engine.findSystem<PrimaryAdNetwork>())
    count += primary->record().count(AdFormat::Rewarded, step);
  if (auto* secondary = engine.findSystem<SecondaryAdNetwork>())
    count += secondary->record().count(AdFormat::Rewarded, step);
  return count;
}

TEST_F(ReplayRun, AnAdSkippedThroughItsOwnButtonReplaysToItsHash) {
  // The mount selection's free-coins offer starts a rewarded video; the player skips it with
  // the ad's own button a second in, which pays nothing.
  const auto file = dir_ / "skipped.replay";
  int coinsBefore = -1;
  record(dir_ / "data", file, [&coinsBefore](Engine& engine, InputRecorder& input) {
    runUntil(engine, "MainMenu", 900);
    engine.runFrame();
    input.clickNamed("SkipButton");
    input.clickNamed("ClaimButton");
    engine.runFrames(3);
    input.clickNamed("PlayButton");
    runUntil(engine, "VehicleSelection", 400);
    engine.runFrames(30);  // the rewarded video loads
    // Read after the claim in the menu, so a difference later on can come from the video alone.
    coinsBefore = coins(engine.store());
    EXPECT_EQ(input.clickNamed("FreeCoinsButton"), "");
    EXPECT_EQ(input.clickNamed("WatchVideoButton"), "");
    engine.runFrames(60);
    // A fatal failure here leaves just this lambda; record() still saves and quits.
    ASSERT_EQ(rewardedSteps(engine, AdStep::Shown), 1);
    EXPECT_EQ(input.closeAd(), "");
    EXPECT_NE(input.closeAd(), "");  // none showing now: refused, not kept
    engine.runFrames(400);           // well past the video's own length
    EXPECT_EQ(rewardedSteps(engine, AdStep::Skipped), 1);
    EXPECT_EQ(rewardedSteps(engine, AdStep::Rewarded), 0);
    EXPECT_EQ(coins(engine.store()), coinsBefore);
  });
  const Replay replay = read(file);
  // Exactly one, although closeAd was called twice: the refused call left no event.
  EXPECT_EQ(std::count_if(replay.events.begin(), replay.events.end(),
                          [](const InputEvent& e) { return e.kind == InputKind::AdClose; }),
            1);
  std::string output;
  EXPECT_EQ(replayStatus(file, &output), 0) << output;

  // Without the skip the video plays to its end and pays: another run.
  Replay watched = replay;
  std::erase_if(watched.events, [](const InputEvent& e) { return e.kind == InputKind::AdClose; });
  write(watched, dir_ / "watched.replay");
  EXPECT_EQ(replayStatus(dir_ / "watched.replay", &output), 1) << output;
}

TEST_F(ReplayRun, AFileThatCannotBePlayedIsRefused) {
  std::string output;
  // Status 2 stands apart from 1, which means that the file was played and ended differently.
  EXPECT_EQ(replayStatus(dir_ / "missing.replay", &output), 2);
  EXPECT_NE(output.find("cannot be opened"), std::string::npos) << output;
  const auto cut = dir_ / "cut.replay";
  record(dir_ / "data", cut, [](Engine& engine, InputRecorder&) { engine.runFrames(10); });
  std::ifstream in(cut);
  std::string header;
  std::getline(in, header);
  // The header was read into a string before this truncates the file. The temporary stream closes
  // at the end of the statement, so the text is on disk before the replay opens it.
  std::ofstream(cut) << header << "\n";
  EXPECT_EQ(replayStatus(cut, &output), 2);
  EXPECT_NE(output.find("line 2: the replay stops before its end line"), std::string::npos)
      << output;
}

}  // namespace
}  // namespace sp::replay
