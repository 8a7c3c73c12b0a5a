/*
 * Checks that a bot given only a ScreenView reacts and hesitates like a person, and that the
 * screen tells it no more than a camera would show. The small tests pair SkilledBot with
 * StickControls and FixedScreen: a test sets what is seen, steps the clock and reads back sticks
 * and clicks. The MissionOne tests run the real engine, brought through the menus in SetUp;
 * whichever bot is playing decides first and the frame runs after it. CheckedScreen sits between
 * bot and engine to check the positions that pass.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <type_traits>

#include "app/autopilot/campaign.h"
#include "app/autopilot/engine_player_io.h"
#include "app/autopilot/mission_bot.h"
#include "app/autopilot/player_view.h"
#include "app/autopilot/skill.h"
#include "app/autopilot/skilled_bot.h"
#include "app/game_start.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"

namespace sp::autopilot {
namespace {

// The skilled bot is given the screen and nothing else: it cannot be built on the full view.
static_assert(!std::is_constructible_v<SkilledBot, PlayerControls&, const PlayerView&,
                                       const SkillProfile&, std::uint64_t>);
// Guards the assertion above against passing for the wrong reason: with the same other arguments,
// a ScreenView must be accepted.
static_assert(std::is_constructible_v<SkilledBot, PlayerControls&, const ScreenView&,
                                      const SkillProfile&, std::uint64_t>);

// Records what the bot does. An axis or button keeps just its latest state, while clicks pile up
// in order, so a test can tell one click from several.
class StickControls : public PlayerControls {
 public:
  void setAxis(const std::string& name, float value) override { axes[name] = value; }
  void pressButton(const std::string& name) override { held[name] = true; }
  void releaseButton(const std::string& name) override { held[name] = false; }
  std::string click(const std::string& widget) override {
    clicked.push_back(widget);
    return {};
  }
  std::map<std::string, float> axes;
  std::map<std::string, bool> held;
  std::vector<std::string> clicked;
};

// The rider stands at the origin and the camera looks north along +Z. Tests change the public
// fields between calls to play(), and time moves only when they add to now.
class FixedScreen : public ScreenView {
 public:
  bool buttonShows(std::string_view name) const override { return buttons.count(name) > 0; }
  std::optional<glm::vec3> riderPosition() const override { return glm::vec3(0.0f); }
  bool riding() const override { return false; }
  glm::vec3 cameraHeading() const override { return {0, 0, 1}; }
  std::optional<glm::vec2> arrowDirection() const override { return arrow; }
  std::vector<SeenObject> beacons() const override { return {}; }
  std::vector<SeenObject> vehicles() const override { return {}; }
  std::vector<SeenObject> soldiers() const override { return seen; }
  std::optional<glm::vec3> horse() const override { return std::nullopt; }
  std::string objective() const override { return {}; }
  int health() const override { return 60; }
  double clock() const override { return now; }

  std::set<std::string, std::less<>> buttons;
  std::optional<glm::vec2> arrow;
  std::vector<SeenObject> seen;
  double now = 0;
};

TEST(Skill, NamesAndTheReactionTimesOfPeople) {
  EXPECT_EQ(parseSkill("novice"), Skill::Novice);
  EXPECT_EQ(parseSkill("average"), Skill::Average);
  EXPECT_EQ(parseSkill("expert"), Skill::Expert);
  EXPECT_EQ(parseSkill("perfect"), Skill::Perfect);
  EXPECT_EQ(parseSkill("Expert"), std::nullopt);
  EXPECT_EQ(parseSkill(""), std::nullopt);
  EXPECT_EQ(skillName(Skill::Average), "average");
  EXPECT_DOUBLE_EQ(profileOf(Skill::Novice).reactionSeconds, 0.35);
  EXPECT_DOUBLE_EQ(profileOf(Skill::Average).reactionSeconds, 0.25);
  EXPECT_DOUBLE_EQ(profileOf(Skill::Expert).reactionSeconds, 0.20);
  EXPECT_DOUBLE_EQ(profileOf(Skill::Perfect).reactionSeconds, 0.0);
}

// Both objects are asked for a reaction and then a prompt miss in the same order, which keeps the
// draws from one seed in step. The 0.1 s floor has to hold for all 200 draws.
TEST(SkillDraws, TheSameSeedDrawsTheSameAndNoReactionIsInstant) {
  SkillDraws first(profileOf(Skill::Novice), 7), second(profileOf(Skill::Novice), 7);
  for (int i = 0; i < 200; ++i) {
    const double reaction = first.reaction();
    EXPECT_EQ(reaction, second.reaction());
    EXPECT_GE(reaction, 0.1);
    EXPECT_EQ(first.missesPrompt(), second.missesPrompt());
  }
}

TEST(SkilledBot, ActsOnANewSoldierOnlyAfterItsReactionTime) {
  StickControls controls;
  FixedScreen screen;
  screen.arrow = glm::vec2(-1, 0);
  SkilledBot bot(controls, screen, profileOf(Skill::Expert), 3);
  // Following the arrow west first.
  for (int frame = 0; frame < 60; ++frame, screen.now += 1.0 / 60) bot.play();
  EXPECT_LT(controls.axes["Horizontal"], -0.5f);
  // A soldier shows to the east, in reach: within a twentieth of a second nothing changes.
  screen.seen = {{"Guard", {20, 0, 0}}};
  // The clock advances after each play(), so these three calls come 0, 1/60 and 2/60 s after the
  // soldier appears, far below the Expert's 0.20 s.
  for (int frame = 0; frame < 3; ++frame, screen.now += 1.0 / 60) bot.play();
  EXPECT_LT(controls.axes["Horizontal"], -0.5f);
  EXPECT_FALSE(controls.held["RT"]);
  // A second later it has turned on him and fires.
  for (int frame = 0; frame < 60; ++frame, screen.now += 1.0 / 60) bot.play();
  EXPECT_GT(controls.axes["Horizontal"], 0.5f);
  EXPECT_TRUE(controls.held["RT"]);
}

TEST(SkilledBot, DismissesThePromptLateAndThenHesitates) {
  StickControls controls;
  FixedScreen screen;
  screen.buttons = {"ObjectiveOkButton"};
  screen.arrow = glm::vec2(0, 1);
  SkilledBot bot(controls, screen, profileOf(Skill::Novice), 1);
  bot.play();
  EXPECT_TRUE(controls.clicked.empty()) << "no one taps within a frame";
  // The 10 s limit ends the loop if the bot never clicks; the assertion after it then fails
  // instead of the test hanging.
  while (controls.clicked.empty() && screen.now < 10) {
    screen.now += 1.0 / 60;
    bot.play();
  }
  ASSERT_EQ(controls.clicked, std::vector<std::string>{"ObjectiveOkButton"});
  EXPECT_GE(screen.now, 0.1);
  // The box closes only because the test removes it: a click on StickControls changes nothing on
  // FixedScreen.
  screen.buttons.clear();
  bot.play();
  EXPECT_EQ(controls.axes["Vertical"], 0.0f) << "reads the new objective before setting off";
}

TEST(ScreenView, SightIsTheCameraViewAndRange) {
  const glm::vec3 eye{0, 10, -10}, north{0, 0, 1}, rider{0, 0, 0};
  EXPECT_TRUE(inSight(eye, north, rider, {0, 0, 60}, 70));
  // From the eye at z = -10 this is 20 across and 20 forward, right at the 45 degree edge of the
  // view.
  EXPECT_TRUE(inSight(eye, north, rider, {20, 0, 10}, 70));   // ahead and to the side
  EXPECT_FALSE(inSight(eye, north, rider, {0, 0, 80}, 70));   // too far
  // Only 20 units from the rider, so range alone would let it through; it lies 10 units behind the
  // eye.
  EXPECT_FALSE(inSight(eye, north, rider, {0, 0, -20}, 70));  // behind the camera
  // 30 across but only 5 forward of the eye, about 80 degrees off the heading.
  EXPECT_FALSE(inSight(eye, north, rider, {30, 0, -5}, 70));  // beside the camera
}

// A game brought to mission 1 through the menus, its objective box dismissed.
class MissionOne : public ::testing::Test {
 protected:
  // The data folder is emptied before the engine that uses it is built, and the wrappers follow
  // because each takes the engine. The loop stops with the objective box still open, so a test or
  // its bot must dismiss it.
  void SetUp() override {
    Registry::instance().resetStatics();
    setLogEcho(false);
    EngineConfig config;
    config.dataDir = data_;
    config.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "assets";
    std::filesystem::remove_all(data_);
    engine_.emplace(config);
    controls_.emplace(*engine_);
    view_.emplace(*engine_);
    screen_.emplace(*engine_, *view_);
    ASSERT_TRUE(launchGame(*engine_));
    MissionBot menus(*controls_, *view_);
    menus.aimFor(1, 1);
    for (int frame = 0; frame < 20000 && !inMission(); ++frame) {
      menus.decide(engine_->activeSceneName());
      engine_->runFrame();
    }
    ASSERT_TRUE(inMission());
  }
  // The engine is destroyed before its data folder is deleted. The wrappers were built on that
  // engine, so nothing may call them after the reset.
  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(data_);
  }
  bool inMission() const {
    return engine_->activeSceneName() == "GamePlay" && view_->shows("ObjectiveOkButton");
  }

  // The process id keeps test processes that run at the same time out of each other's folder.
  std::filesystem::path data_ = std::filesystem::temp_directory_path() /
                                ("sp-skilled-bot-test-" + std::to_string(::getpid()));
  std::optional<Engine> engine_;
  std::optional<EngineControls> controls_;
  std::optional<EngineView> view_;
  std::optional<EngineScreenView> screen_;
};

TEST_F(MissionOne, AGoalBehindTheCameraShowsOnlyAsTheArrowsDirection) {
  ASSERT_EQ(controls_->click("ObjectiveOkButton"), "");
  engine_->runFrame();
  const auto gate = view_->position("StableGate");
  ASSERT_TRUE(gate);
  ASSERT_EQ(screen_->beacons().size(), 1u) << "the first gate stands 30 units ahead";
  EXPECT_EQ(screen_->beacons()[0].name, "StableGate");

  // The rider carried past the gate: it is behind the camera now.
  GameObject* rider = nullptr;
  for (const auto& object : engine_->objects())
    if (object->activeInHierarchy() && object->tag() == "Player" &&
        view_->riderPosition() == object->transform().position())
      rider = object.get();
  ASSERT_NE(rider, nullptr);
  // The gate stands 30 units ahead of the start, so this is well beyond it; the frames that follow
  // let the camera come after him.
  rider->transform().setPosition({0, 0, 55});
  for (int frame = 0; frame < 30; ++frame) engine_->runFrame();
  EXPECT_FALSE(view_->tagged("Action").empty()) << "the gate's volume is still there";
  EXPECT_TRUE(screen_->beacons().empty())
      << "but no screen shows where it is; rider " << view_->riderPosition()->z << ", eye "
      << screen_->eye()->z;
  const auto arrow = screen_->arrowDirection();
  ASSERT_TRUE(arrow);
  EXPECT_NEAR(glm::length(*arrow), 1.0f, 1e-4f) << "a direction, never a distance";
  // On a unit arrow, y below -0.9 is within about 26 degrees of due south.
  EXPECT_LT(arrow->y, -0.9f) << "back south to the gate";
}

// The screen a skilled bot plays from, checked every frame: each position it hands out must be
// inside the camera's view (45 degrees either side of its heading) and range.
class CheckedScreen : public ScreenView {
 public:
  explicit CheckedScreen(const EngineScreenView& screen) : screen_(screen) {}
  bool buttonShows(std::string_view name) const override { return screen_.buttonShows(name); }
  std::optional<glm::vec3> riderPosition() const override { return screen_.riderPosition(); }
  bool riding() const override { return screen_.riding(); }
  glm::vec3 cameraHeading() const override { return screen_.cameraHeading(); }
  std::optional<glm::vec2> arrowDirection() const override { return screen_.arrowDirection(); }
  std::vector<SeenObject> beacons() const override { return checked(screen_.beacons(), 200); }
  std::vector<SeenObject> vehicles() const override { return checked(screen_.vehicles(), 70); }
  std::vector<SeenObject> soldiers() const override { return checked(screen_.soldiers(), 70); }
  std::optional<glm::vec3> horse() const override { return screen_.horse(); }
  std::string objective() const override { return screen_.objective(); }
  int health() const override { return screen_.health(); }
  double clock() const override { return screen_.clock(); }

  mutable int handedOut = 0;

 private:
  // Returns the list unchanged, so the bot plays as it would on the plain screen. Rider and eye
  // are dereferenced even for an empty list, so both must exist whenever a list is asked for.
  std::vector<SeenObject> checked(std::vector<SeenObject> seen, float range) const {
    const glm::vec3 rider = *screen_.riderPosition(), eye = *screen_.eye();
    const glm::vec3 heading = screen_.viewHeading();
    for (const SeenObject& one : seen) {
      ++handedOut;
      const glm::vec2 way{one.position.x - eye.x, one.position.z - eye.z};
      EXPECT_LE(glm::length(glm::vec2(one.position.x - rider.x, one.position.z - rider.z)), range)
          << one.name;
      // The cosine of 45 degrees is 0.70711, so this bound leaves a little for rounding. Height is
      // ignored: both vectors are flattened to x and z.
      EXPECT_GE(glm::dot(glm::normalize(way), glm::normalize(glm::vec2(heading.x, heading.z))),
                0.7071f)
          << one.name << " is out of the camera's view";
    }
    return seen;
  }
  const EngineScreenView& screen_;
};

TEST_F(MissionOne, ANoviceWinsItFromTheScreenAlone) {
  CheckedScreen screen(*screen_);
  SkilledBot bot(*controls_, screen, profileOf(Skill::Novice), 5);
  MissionState state = MissionState::Playing;
  // At most 7200 frames, two minutes at 60 a second; a mission lost or still open by then fails
  // the check below.
  for (int frame = 0; frame < 60 * 120 && state == MissionState::Playing; ++frame) {
    state = bot.play();
    engine_->runFrame();
  }
  EXPECT_EQ(state, MissionState::Won);
  // Without this the position checks could pass by never having run.
  EXPECT_GT(screen.handedOut, 0);
}

TEST(Campaign, ASkilledCampaignIsRepeatableForItsSeed) {
  CampaignOptions options;
  options.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "assets";
  options.lastMission = 2;
  options.skill = Skill::Novice;
  options.seed = 4;
  std::ostringstream first, second;
  runCampaign(options, first);
  runCampaign(options, second);
  // Takes the text from the last "hash" to the end. If the word is missing, substr throws on npos
  // and the test fails, so two reports without a hash cannot count as equal.
  const auto hashOf = [](const std::string& text) { return text.substr(text.rfind("hash")); };
  EXPECT_EQ(hashOf(first.str()), hashOf(second.str()));
  EXPECT_NE(first.str().find("mission  1: won"), std::string::npos) << first.str();
}

}  // namespace
}  // namespace sp::autopilot
