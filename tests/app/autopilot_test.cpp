#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "app/autopilot/campaign.h"
#include "app/autopilot/engine_player_io.h"
#include "app/autopilot/mission_bot.h"
#include "app/autopilot/progress_line.h"
#include "app/autopilot/steering.h"
#include "mission/dialog_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/packages/virtual_input.h"
#include "script_run.h"
#include "state/game_constants.h"

namespace sp::autopilot {
namespace {

// Controls that only record what the bot asked of them.
class RecordingControls : public PlayerControls {
 public:
  void setAxis(const std::string& name, float value) override { axes[name] = value; }
  void pressButton(const std::string& name) override { pressed.push_back(name); }
  void releaseButton(const std::string& name) override { released.push_back(name); }
  // The empty answer means the tap worked, so the bot takes every tap here as accepted. The
  // engine's own controls answer with a text when a widget cannot be tapped.
  std::string click(const std::string& widget) override {
    clicked.push_back(widget);
    return {};
  }

  // Holds the latest value of each axis, not its history. Reading an axis that was never set with
  // [] gives 0 and adds the entry.
  std::map<std::string, float> axes;
  std::vector<std::string> pressed, released, clicked;
};

// Answers from plain members that the test sets, so nothing changes between two decisions unless
// the test changes it.
class FixedView : public PlayerView {
 public:
  std::optional<glm::vec3> riderPosition() const override { return rider; }
  bool riding() const override { return onHorse; }
  glm::vec3 cameraHeading() const override { return heading; }
  bool shows(std::string_view name) const override { return objects.count(name) > 0; }
  // Reads the same map as the visibility test above, so a name either is shown and has a place or
  // has neither.
  std::optional<glm::vec3> position(std::string_view name) const override {
    const auto it = objects.find(name);
    return it == objects.end() ? std::nullopt : std::optional(it->second);
  }
  std::vector<SeenObject> tagged(std::string_view tag) const override {
    const auto it = tags.find(tag);
    return it == tags.end() ? std::vector<SeenObject>{} : it->second;
  }
  std::vector<SeenObject> hostiles() const override { return soldiers; }
  std::optional<std::string> text(std::string_view) const override { return std::nullopt; }
  double gameTime() const override { return clock; }

  // The rider stands at the origin, which makes a target's coordinates its offset as well.
  // Resetting the value means there is no rider in play.
  std::optional<glm::vec3> rider = glm::vec3(0.0f);
  glm::vec3 heading{0, 0, 1};
  bool onHorse = false;
  // Stands still until a test moves it, which lets a test decide whether the bot's pause between
  // taps has passed.
  double clock = 0;
  // The transparent comparison lets find take a string_view directly. With the default one the
  // lookups above would not compile.
  std::map<std::string, glm::vec3, std::less<>> objects;
  std::map<std::string, std::vector<SeenObject>, std::less<>> tags;
  std::vector<SeenObject> soldiers;
};

struct StickCase {
  glm::vec3 target;
  glm::vec3 heading;
  glm::vec2 stick;
};

// On the ground, the right of a heading (x, z) is (z, -x). Facing (1, 0), the right is (0, -1), so
// a target at z = -10 is a full push to the right, as the fifth case expects.
TEST(Steering, TheStickPointsAtTheTargetSeenFromTheCamera) {
  const std::vector<StickCase> cases = {
      {{0, 0, 10}, {0, 0, 1}, {0, 1}},    // ahead
      {{10, 0, 0}, {0, 0, 1}, {1, 0}},    // to the right
      {{0, 0, -10}, {0, 0, 1}, {0, -1}},  // behind
      {{10, 0, 0}, {1, 0, 0}, {0, 1}},    // camera turned right: the same point is ahead
      {{0, 0, -10}, {1, 0, 0}, {1, 0}},   // ... and what was behind is to the right
      {{0, 5, 10}, {0, -1, 1}, {0, 1}},   // height and a tilted camera do not count
      {{0, 0, 10}, {0, -1, 0}, {0, 1}},   // a camera looking straight down: world forward
      {{0, 0, 0}, {0, 0, 1}, {0, 0}},     // already there
  };
  for (const auto& c : cases) {
    const glm::vec2 stick = stickToward({0, 0, 0}, c.target, c.heading);
    // Turning a direction into a unit vector leaves rounding errors, hence the small tolerance.
    EXPECT_NEAR(stick.x, c.stick.x, 1e-5) << c.target.x << " " << c.target.z;
    EXPECT_NEAR(stick.y, c.stick.y, 1e-5) << c.target.x << " " << c.target.z;
  }
}

TEST(Steering, ThePilotPushesOnLetsGoOnArrivalAndWithoutARider) {
  RecordingControls controls;
  FixedView view;
  Pilot pilot(controls, view);
  // The goal is 20 away, far outside the arrival distance of 1.5, so the push is full and the
  // answer is false.
  EXPECT_FALSE(pilot.steerTo({0, 0, 20}, 1.5f));
  EXPECT_FLOAT_EQ(controls.axes["Vertical"], 1.0f);
  EXPECT_FLOAT_EQ(controls.axes["Horizontal"], 0.0f);

  // Near the goal it eases off rather than running past it.
  EXPECT_FALSE(pilot.steerTo({0, 0, 2}, 1.5f));
  EXPECT_GT(controls.axes["Vertical"], 0.0f);
  EXPECT_LT(controls.axes["Vertical"], 1.0f);

  // The goal is 1 away, inside the arrival distance of 1.5. The answer is true and the stick goes
  // back to the middle.
  EXPECT_TRUE(pilot.steerTo({1, 0, 0}, 1.5f));
  EXPECT_FLOAT_EQ(controls.axes["Vertical"], 0.0f);

  // Pushes the stick again first. Otherwise the zero checked below could be left over from the
  // arrival.
  pilot.steerTo({0, 0, 20}, 1.5f);
  view.rider.reset();
  EXPECT_FALSE(pilot.steerTo({0, 0, 20}, 1.5f));
  EXPECT_FLOAT_EQ(controls.axes["Vertical"], 0.0f);
  // Steering works through the axes alone; buttons and taps are left to other code.
  EXPECT_TRUE(controls.pressed.empty() && controls.released.empty() && controls.clicked.empty());
}

// Everything of a scene a bot could change by writing: objects, their activity and places.
using SceneState = std::vector<std::tuple<std::string, bool, float, float, float>>;

// An object added, removed or reordered changes the list too, so comparing two of these catches
// more than moved objects.
SceneState stateOf(const Engine& engine) {
  SceneState state;
  for (const auto& object : engine.objects()) {
    const glm::vec3 p = object->transform().position();
    state.emplace_back(object->name(), object->activeSelf(), p.x, p.y, p.z);
  }
  return state;
}

// The test mission, running, on a data folder of this process's own.
class EngineViewInMission : public ::testing::Test {
 protected:
  static EngineConfig missionConfig() {
    Registry::instance().resetStatics();
    EngineConfig config;
    config.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "tests" / "assets";
    config.dataDir = std::filesystem::temp_directory_path() /
                     ("saddle-patrol-autopilot-view-test-" + std::to_string(::getpid()));
    return config;
  }
  void SetUp() override {
    GameConstants::activeLevel = 2;
    ASSERT_TRUE(engine.loadSceneNow("MissionPlay"));
    engine.runFrame();
  }

  Engine engine{missionConfig()};
};

// The view remembers where it found a name by the text's address: a buffer reused for another
// name of the same length must still find the other object.
TEST_F(EngineViewInMission, ANameAskedThroughAReusedBufferIsLookedUpAgain) {
  const EngineView view(engine);
  std::string name = "Start3";
  for (const char last : {'3', '1', '3', '2'}) {
    name.back() = last;
    SCOPED_TRACE(name);
    const auto seen = view.position(name);
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, engine.findObject(name)->transform().position());
  }
}

// Objects come and go every frame in a fight: the view's list of a tag must stay the engine's
// visible objects of that tag, in the engine's order, however they arrived and left.
TEST_F(EngineViewInMission, ATagsListFollowsObjectsThatArriveAndLeave) {
  const EngineView view(engine);
  view.tagged("Enemy");  // learnt before the changes below
  std::vector<GameObject*> spawned;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 3; ++i)
      spawned.push_back(engine.instantiate("mission_enemy", glm::vec3(100.0f * round, 0, i),
                                           glm::quat(1, 0, 0, 0)));
    if (round % 2 == 1) {
      engine.destroy(*spawned[spawned.size() - 5]);
      spawned[spawned.size() - 4]->setActive(false);
    }
    if (round == 4) spawned.back()->setTag("Friend");
    engine.runFrame();
    std::vector<glm::vec3> expected;
    for (const auto& object : engine.objects())
      if (!object->destroyed() && object->activeInHierarchy() && object->tag() == "Enemy")
        expected.push_back(object->transform().position());
    std::vector<glm::vec3> seen;
    for (const auto& object : view.tagged("Enemy")) seen.push_back(object.position);
    EXPECT_EQ(seen, expected);
  }
}

// With no object added or removed and nothing else going on, an object hidden or shown again
// between frames must still leave or rejoin what the view sees.
TEST_F(EngineViewInMission, AnObjectHiddenAndShownAgainLeavesAndRejoinsTheView) {
  Engine quiet(missionConfig());
  GameObject& sign = quiet.createObject("Sign");
  sign.setTag("Enemy");
  quiet.runFrame();
  const EngineView view(quiet);
  for (const bool shown : {false, true, false, true}) {
    SCOPED_TRACE(shown);
    sign.setActive(shown);
    quiet.runFrame();
    EXPECT_EQ(view.shows("Sign"), shown);
    EXPECT_EQ(view.tagged("Enemy").size(), shown ? 1u : 0u);
  }
}

TEST_F(EngineViewInMission, ThePilotReachesTheGameOnlyThroughTheControls) {
  const EngineView view(engine);
  ASSERT_TRUE(view.riderPosition());
  ASSERT_TRUE(view.position("Start3"));
  EXPECT_EQ(view.text("EnemyCounter"), "0 / 2");
  EXPECT_FALSE(view.position("Objective1")) << "an inactive object is not seen";

  const SceneState before = stateOf(engine);
  const double timeBefore = engine.time().gameTime;
  RecordingControls controls;
  Pilot pilot(controls, view);
  for (int i = 0; i < 10; ++i) pilot.steerTo(*view.position("Start3"), 1.5f);
  EXPECT_EQ(stateOf(engine), before);
  EXPECT_EQ(engine.time().gameTime, timeBefore);
  EXPECT_FLOAT_EQ(VirtualInput::of(engine).axis("Horizontal"), 0.0f)
      << "the bot's stick goes to its controls";
  EXPECT_FALSE(controls.axes.empty());

  // The engine's controls are the virtual input the rider reads.
  EngineControls input(engine);
  input.setAxis("Horizontal", 0.5f);
  input.pressButton("RT");
  EXPECT_FLOAT_EQ(VirtualInput::of(engine).axis("Horizontal"), 0.5f);
  EXPECT_TRUE(VirtualInput::of(engine).button("RT"));
  input.releaseButton("RT");
  EXPECT_FALSE(VirtualInput::of(engine).button("RT"));
  EXPECT_FALSE(input.click("Objective1").empty()) << "a hidden button cannot be tapped";
  EXPECT_FALSE(input.click("Start3").empty()) << "an object without a button cannot be tapped";

  // Steered through the engine's controls, the rider itself gets there once the mission runs.
  engine.findObjectOfType<DialogScript>()->hideObjBox();
  Pilot driver(input, view);
  const glm::vec3 goal = *view.position("Start3");
  int frames = 0;
  while (!driver.steerTo(goal, 1.5f) && frames < 600) {
    engine.runFrame();
    ++frames;
  }
  const glm::vec3 rider = engine.findObject("Rider1")->transform().position();
  EXPECT_LT(glm::length(rider - goal), 1.6f) << frames << " frames";
  EXPECT_FLOAT_EQ(VirtualInput::of(engine).axis("Vertical"), 0.0f)
      << "the stick is let go on arrival";
}

TEST(ScriptPlay, GotoAndHoldRefuseWhatTheyCannotDo) {
  // Put before every case, so that each one starts in a running mission with a rider. These lines
  // have to pass for the expected count of one failure to hold.
  const std::string start = R"(
set GameConstants.activeLevel 2
scene MissionPlay
call DialogScript.hideObjBox
)";
  // Covers a time limit that runs out, a hidden and an unknown object, wrong wording, and times
  // that are negative or no number.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"goto Start12 within 0.5", "did not reach \"Start12\" within 0.5 s"},
      {"goto Objective1", "no visible object named \"Objective1\""},
      {"goto Nowhere within 1", "no visible object named \"Nowhere\""},
      {"goto Start3 within", "usage: goto OBJECT [within SECONDS]"},
      {"goto Start3 after 2", "usage: goto OBJECT [within SECONDS]"},
      {"goto Start3 within -1", "seconds cannot be negative"},
      {"hold RT", "usage: hold BUTTON SECONDS"},
      {"hold RT \"soon\"", "not a number of seconds"},
  };
  for (const auto& [line, message] : cases) {
    const auto run = script::test_run::runText(start + line + "\n");
    EXPECT_EQ(run.result.failed, 1) << line;
    EXPECT_NE(run.output.find(message), std::string::npos) << line << "\n" << run.output;
  }
}

TEST(ScriptPlay, GotoWithoutARiderInPlayFails) {
  const auto run = script::test_run::runText("goto Hub within 1\n");
  EXPECT_EQ(run.result.failed, 1);
  // The message is about the missing rider, not about the object asked for.
  EXPECT_NE(run.output.find("no rider in play"), std::string::npos) << run.output;
}

TEST(Campaign, WinsTheFirstMissionsFromAFreshStartTheSameWayTwice) {
  CampaignOptions options;
  options.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "assets";
  options.lastMission = 3;
  std::ostringstream first, second;
  EXPECT_EQ(runCampaign(options, first), 0) << first.str();
  // Runs in the same process as the first campaign, so anything the first run left behind would
  // show as a different hash.
  EXPECT_EQ(runCampaign(options, second), 0) << second.str();
  EXPECT_NE(first.str().find("3        won"), std::string::npos) << first.str();
  // Takes everything from the last "hash" to the end of the report. Without that word, substr
  // throws and the test fails.
  const auto hashOf = [](const std::string& text) { return text.substr(text.rfind("hash")); };
  EXPECT_EQ(hashOf(first.str()), hashOf(second.str()));
}

// Which of two soldiers the bot went for, from the way it pushed the stick.
std::string targetOf(std::uint64_t seed, int frames) {
  RecordingControls controls;
  FixedView view;
  // Both are the square root of 500, about 22.4, from the rider, so distance cannot decide. The
  // camera looks along +z, so West needs a push to the left and East one to the right.
  view.soldiers = {{"West", {-10, 0, 20}}, {"East", {10, 0, 20}}};
  MissionBot bot(controls, view, seed);
  std::string target;
  for (int i = 0; i < frames; ++i) {
    bot.decide("GamePlay");
    const std::string now = controls.axes["Horizontal"] < 0 ? "West" : "East";
    // This text matches neither name, so it ends up as a third entry in the set of choices and
    // fails the comparison there.
    if (!target.empty() && now != target) return "changed its mind";
    target = now;
  }
  return target;
}

TEST(MissionBot, TheSeedBreaksTiesBetweenSoldiersAndTheChoiceSticks) {
  std::set<std::string> chosen;
  // Both names have to come up among these 16 seeds, while a repeated seed has to give the same
  // choice again.
  for (std::uint64_t seed = 0; seed < 16; ++seed) {
    const std::string target = targetOf(seed, 20);
    EXPECT_EQ(target, targetOf(seed, 20)) << "seed " << seed << " chose differently twice";
    chosen.insert(target);
  }
  EXPECT_EQ(chosen, (std::set<std::string>{"East", "West"}));

  // A clearly nearer soldier is always the one, whatever the seed.
  for (std::uint64_t seed = 0; seed < 4; ++seed) {
    RecordingControls controls;
    FixedView view;
    // The distances are about 22.4 and 11.2, on opposite sides, so a push to the right means the
    // nearer one was chosen.
    view.soldiers = {{"Far", {-10, 0, 20}}, {"Near", {5, 0, 10}}};
    MissionBot bot(controls, view, seed);
    bot.decide("GamePlay");
    EXPECT_GT(controls.axes["Horizontal"], 0.0f) << seed;
    EXPECT_EQ(controls.pressed, std::vector<std::string>{"RT"}) << "shoots within range";
  }
}

TEST(MissionBot, RidesForALongWayAndGetsOffToFight) {
  RecordingControls controls;
  FixedView view;
  view.objects = {{"Horse", {2.5f, 0, 0}}, {"MountButton", {0, 0, 0}}};
  view.tags["Action"] = {{"Gate", {0, 0, 60}}};
  MissionBot bot(controls, view);
  bot.decide("GamePlay");
  EXPECT_EQ(controls.clicked, std::vector<std::string>{"MountButton"});

  // In the saddle with a soldier near: off the horse, through the riding controls.
  view.onHorse = true;
  view.objects = {{"DismountButton", {0, 0, 0}}};
  view.soldiers = {{"Guard", {0, 0, 30}}};
  bot.decide("GamePlay");
  EXPECT_EQ(controls.clicked.size(), 1u) << "no second tap within a second";
  view.clock = 1.5;
  bot.decide("GamePlay");
  EXPECT_EQ(controls.clicked.back(), "DismountButton");

  // On foot near the horse, but a short way or a soldier in reach: stays on foot.
  view.onHorse = false;
  view.clock = 5;
  view.objects = {{"Horse", {2.5f, 0, 0}}, {"MountButton", {0, 0, 0}}};
  view.tags["Action"] = {{"Gate", {0, 0, 10}}};
  view.soldiers.clear();
  bot.decide("GamePlay");
  view.tags["Action"] = {{"Gate", {0, 0, 60}}};
  view.soldiers = {{"Guard", {0, 0, 50}}};
  bot.decide("GamePlay");
  EXPECT_EQ(controls.clicked.size(), 2u);
}

TEST(ProgressLine, ShowsTheCampaignAndTheMissionOnOneLine) {
  ProgressStatus status;
  status.done = 3;
  status.total = 12;
  status.mission = 4;
  status.objective = "Stop the\nrobbers";
  status.gameTime = 12.34;
  status.kills = 1;
  EXPECT_EQ(progressText(status),
            "[###.........] 3/12 mission 4: Stop the robbers | 12.3 s, 1 kill");
  status.attempt = 2;
  status.objective = std::string(60, 'x');
  status.kills = 0;
  status.done = 12;
  // A narrow terminal: the objective gives way, then the line is cut short of the last column.
  EXPECT_EQ(progressText(status, 69),
            "[############] 12/12 mission 4 (try 2): xxxxxxx... | 12.3 s, 0 kills");
  EXPECT_EQ(progressText(status, 40), "[############] 12/12 mission 4 (try 2) ");
  status.total = 0;  // nothing to play: an empty bar, no division by zero
  status.done = 0;
  EXPECT_EQ(progressText(status, 69).substr(0, 15), "[............] ");
}

// Mission 1 is played and reported as a step towards mission 2, but gets no row in the final
// table, which holds the range asked for.
TEST(Campaign, ALockedFirstMissionIsUnlockedByPlayingTheOnesBefore) {
  CampaignOptions options;
  options.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "assets";
  options.firstMission = 2;
  options.lastMission = 2;
  std::ostringstream out;
  EXPECT_EQ(runCampaign(options, out), 0) << out.str();
  EXPECT_NE(out.str().find("mission  1: won after 1 try"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("(to unlock mission 2)"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("2        won"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("1        won"), std::string::npos) << "only the asked-for rows";
}

// A locked mount is earned as a player would: coin videos in the coin dialog, or, where none
// can be shown, missions on the first mount; then it is unlocked and ridden.
TEST(Campaign, ALockedMountIsEarnedThenUnlockedInARowOfItsOwn) {
  struct MountCase {
    int mount;
    std::vector<std::vector<std::string>> adFaults;
    std::vector<std::string> words;
  };
  const std::vector<MountCase> cases = {
      {2,
       {},
       {"mount 2: unlocked for 3000 coins, 3000 earned with coin videos", "mount 2  bought",
        "-3000", "\n1        won"}},
      {3,
       {{"primary", "no-fill"}, {"secondary", "off"}},
       {"mission  8: won after 1 try", "(to earn coins for mount 3)", "mount 3  bought", "-8000",
        "\n1        won"}},
  };
  for (const MountCase& c : cases) {
    CampaignOptions options;
    options.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "assets";
    options.lastMission = 1;
    options.mount = c.mount;
    options.adFaults = c.adFaults;
    std::ostringstream out;
    EXPECT_EQ(runCampaign(options, out), 0) << out.str();
    for (const std::string& word : c.words)
      EXPECT_NE(out.str().find(word), std::string::npos) << word << "\n" << out.str();
  }
}

TEST(Campaign, MissionRangesAreReadStrictly) {
  const std::vector<std::tuple<std::string, bool, int, int>> cases = {
      {"1-12", true, 1, 12}, {"3-5", true, 3, 5},  {"7", true, 7, 7},     {"12-12", true, 12, 12},
      {"0-3", false, 0, 0},  {"5-3", false, 0, 0}, {"1-13", false, 0, 0}, {"", false, 0, 0},
      {"a-b", false, 0, 0},  {"-3", false, 0, 0},  {"3-", false, 0, 0},   {"1-2-3", false, 0, 0},
  };
  for (const auto& [text, valid, first, last] : cases) {
    int a = -1, b = -1;
    EXPECT_EQ(parseMissionRange(text, a, b).empty(), valid) << text;
    if (valid)
      EXPECT_EQ(std::pair(a, b), std::pair(first, last)) << text;
    else
      EXPECT_EQ(std::pair(a, b), std::pair(-1, -1)) << text;
  }
}

}  // namespace
}  // namespace sp::autopilot
