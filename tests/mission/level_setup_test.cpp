/*
 * Checks how a loaded scene is turned into the chosen mission. One table lists, for each of the
 * twelve missions, the payment, kill target, visible objects, time scale and starting places; a
 * second covers which rider and coat a mount gives, depending on its unlock flag. Stored flags
 * have to be set before the mission starts, since the choice is made during loading. The last
 * tests edit the scene's JSON first, to let the scene pick its own mission or to cut its lists
 * short.
 */
#include <gtest/gtest.h>
#include <ostream>

#include <optional>

#include "cameras/smooth_follow_camera.h"
#include "mission/mission_fixture.h"
#include "mission/timer.h"
#include "platform/engine/ui.h"
#include "platform/packages/material_changer.h"
#include "state/game_constants.h"

namespace sp::test {
namespace {

// The state expected right after loading, before the objective box is dismissed.
struct SetupCase {
  int mission;
  int coins;
  // The number after the slash on the enemy counter. Chase missions have one too, although their
  // counter panel is hidden.
  int killTarget;
  bool counterShown;
  // A chase shows the meter and hides the countdown; every other mission does the reverse.
  bool chase;
  const char* caption;
  float drain;
  bool arrowsShown;
  bool horseShown;
  bool trafficShown;
  bool mainCanvasShown;
  // 0 means the mission waits frozen behind its objective box, 1 that it already runs while the
  // box is up.
  float timeScale;
  // Missions 2 and 4 have none and leave the horse where it was. The rest use the points in turn:
  // mission 1 takes point 1, mission 3 point 2, and missions 5 to 12 points 3 to 10.
  std::optional<int> horseStart;  // number of the horse start point
};

void PrintTo(const SetupCase& c, std::ostream* os) {
  *os << "mission " << c.mission;
}

// The caption and drain expected where a mission sets none of its own. Only missions 5 and 9
// change the caption, and only 7, 9 and 11 the drain.
constexpr const char* kSceneCaption = "Chase Timer";
constexpr float kSceneDrain = 1.0f;
constexpr const char* kEscort = "Escort Timer";
// What the objective box says as each mission opens, word for word as the players read it.
constexpr const char* kOpeningObjective[12] = {
    "Go to Jewellery shop !!",
    "Excute 2 Gangsters!!",
    "Chase Gangsters Car!!",
    "3 Gangsters entered Fuel Station !!",
    "Escort Police car to Safe Distance !!",
    "Police car attacked , Execute 6 Gangsters !!",
    "Chase over speeing Racing Car and Challan it !!",
    "Bus is attacked , Execute 6 Gangsters  !!",
    "Escort Police Bus to Safe Distance !!",
    "Police Bus attacked , Execute 6 Gangsters  !!",
    "Stop Thieves Running on Bike !!",
    "Excute 8 Gangster at HideOut!!",
};

class SetupTableTest : public MissionTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(SetupTableTest, TurnsTheSceneIntoTheMission) {
  const SetupCase& c = GetParam();
  startMission(c.mission);
  // Exactly one mission root may be visible, so the other eleven are checked as well.
  for (int m = 1; m <= 12; ++m)
    EXPECT_EQ(shown("Mission" + std::to_string(m)), m == c.mission) << "root " << m;
  EXPECT_EQ(lm().coinsBaseValue, c.coins);
  EXPECT_EQ(lm().enemiesPerLevel, c.killTarget);
  EXPECT_EQ(shown("EnemyCounterPanel"), c.counterShown);
  if (c.counterShown) {
    EXPECT_EQ(object("EnemyCounter").getComponent<Text>()->text,
              "0 / " + std::to_string(c.killTarget));
  }
  EXPECT_EQ(gpm().chaseTimer, c.chase);
  EXPECT_EQ(shown("ChaseSlider"), c.chase);
  EXPECT_EQ(shown("Countdown"), !c.chase);
  EXPECT_EQ(object("ChaseCaption").getComponent<Text>()->text, c.caption);
  EXPECT_FLOAT_EQ(gpm().chaseMultipler, c.drain);
  EXPECT_EQ(shown("Arrow1") && shown("Arrow2"), c.arrowsShown);
  EXPECT_EQ(shown("Horse"), c.horseShown);
  EXPECT_EQ(shown("Traffic"), c.trafficShown);
  EXPECT_EQ(gpm().mainCanvas->activeSelf(), c.mainCanvasShown);
  EXPECT_TRUE(shown("ObjectiveBox"));
  EXPECT_EQ(object("ObjectiveText").getComponent<Text>()->text, kOpeningObjective[c.mission - 1]);
  EXPECT_FLOAT_EQ(engine().timeScale(), c.timeScale);

  const std::string start = "Start" + std::to_string(c.mission);
  EXPECT_EQ(rider().transform().position(), object(start).transform().position());
  // Start point n is turned by 10 * n degrees, so mission 12 faces 120. A rider that took only the
  // position of its start point would fail here.
  EXPECT_NEAR(rider().transform().eulerAngles().y, 10.0f * c.mission, 1e-3f);
  const glm::vec3 horseAt = object("Horse").transform().position();
  if (c.horseStart) {
    EXPECT_EQ(horseAt, object("HorseStart" + std::to_string(*c.horseStart)).transform().position());
  } else {
    // The horse's own place in the scene, expected when the mission does not move it.
    EXPECT_EQ(horseAt, glm::vec3(0, 0, -400));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Missions, SetupTableTest, ::testing::Values(
  //        m  coins kills counter chase caption        drain       arrows horse  traffic canvas scale horse
  SetupCase{1, 300,  0, false, false, kSceneCaption, kSceneDrain, true,  true,  true,  true,  0, 1},
  SetupCase{2, 500,  2, true,  false, kSceneCaption, kSceneDrain, false, false, true,  false, 0, std::nullopt},
  SetupCase{3, 700,  1, false, true,  kSceneCaption, kSceneDrain, true,  true,  true,  false, 0, 2},
  SetupCase{4, 900,  3, true,  false, kSceneCaption, kSceneDrain, false, false, false, false, 0, std::nullopt},
  SetupCase{5, 1100, 1, false, true,  kEscort,       kSceneDrain, true,  true,  true,  false, 0, 3},
  SetupCase{6, 1300, 4, true,  false, kSceneCaption, kSceneDrain, true,  true,  true,  false, 0, 4},
  SetupCase{7, 1500, 3, false, true,  kSceneCaption, 0.3f,        true,  true,  true,  false, 1, 5},
  SetupCase{8, 1700, 5, true,  false, kSceneCaption, kSceneDrain, true,  true,  true,  false, 1, 6},
  SetupCase{9, 1900, 1, false, true,  kEscort,       0.47f,       true,  true,  true,  false, 1, 7},
  SetupCase{10, 2100, 6, true, false, kSceneCaption, kSceneDrain, true,  true,  true,  false, 1, 8},
  SetupCase{11, 2300, 1, false, true, kSceneCaption, 0.47f,       true,  true,  true,  false, 1, 9},
  SetupCase{12, 2500, 8, true, false, kSceneCaption, kSceneDrain, true,  true,  true,  false, 0, 10}),
  [](const auto& info) { return "mission" + std::to_string(info.param.mission); });
// clang-format on

TEST_F(MissionTest, AMissionOutside1To12LeavesTheSceneAsItIs) {
  // 13 is one past the last mission, so no root is switched on and the values below are those the
  // scene starts with.
  startMission(13);
  for (int m = 1; m <= 12; ++m) EXPECT_FALSE(shown("Mission" + std::to_string(m)));
  EXPECT_EQ(lm().coinsBaseValue, 500);
  EXPECT_EQ(lm().enemiesPerLevel, 1);
  EXPECT_TRUE(shown("EnemyCounterPanel"));
  EXPECT_FALSE(shown("ChaseSlider"));
  EXPECT_FALSE(shown("ObjectiveBox"));
  EXPECT_TRUE(gpm().mainCanvas->activeSelf());
  EXPECT_FLOAT_EQ(engine().timeScale(), 1);
  EXPECT_EQ(rider().transform().position(), glm::vec3(0, 0, -500));
  // Time scale is 1 here, so the countdown may already have lost a little; the tolerance allows
  // for it.
  EXPECT_NEAR(object("Countdown").getComponent<Timer>()->timeLeft, 300, 0.1f);
}

TEST_F(MissionTest, ObjectivesOfMissions9And10AppearTwoSecondsIn) {
  // Both missions open with time scale 1, so the delay runs although the objective box is never
  // dismissed.
  for (int mission : {9, 10}) {
    startMission(mission);
    engine().runSeconds(1.9);
    EXPECT_FALSE(shown("Objective1"));
    // This brings the total to 2.05 seconds, just past the delay.
    engine().runSeconds(0.15);
    EXPECT_TRUE(shown("Objective1"));
    EXPECT_TRUE(shown("Objective2"));
  }
}

// car2 and car3 are the stored unlock flags of mounts 2 and 3. A locked or unknown mount is
// expected to fall back to rider 1 with coat 0.
struct MountCase {
  int mount;
  int car2;
  int car3;
  int rider;  // 1 to 3
  int coat;
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const MountCase& c, std::ostream* out) {
  *out << "mount " << c.mount << ", car2 " << c.car2 << ", car3 " << c.car3;
}

class MountTest : public MissionTest, public ::testing::WithParamInterface<MountCase> {};

TEST_P(MountTest, ChoosesTheRiderAndCoatOfAnUnlockedMount) {
  const MountCase& c = GetParam();
  // The flags go in before startMission, which is when the mount is checked against them.
  engine().store().setInt("car2", c.car2);
  engine().store().setInt("car3", c.car3);
  startMission(2, c.mount);
  const std::string n = std::to_string(c.rider);
  EXPECT_EQ(gpm().player.get(), &object("Rider" + n));
  EXPECT_EQ(gpm().mainCanvas.get(), &object("MainCanvas" + n));
  EXPECT_EQ(gpm().mainCam.get(), &object("Camera" + n));
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(shown("Rider" + std::to_string(k)), k == c.rider) << "rider " << k;
  // The snowfall camera must follow the chosen rider too, not one of the two that are switched
  // off.
  EXPECT_EQ(object("SnowfallCam").getComponent<SmoothFollowCamera>()->target.get(), &rider());
  EXPECT_EQ(object("Horse").getComponent<MaterialChanger>()->currentIndex(0), c.coat);
}

// Each locked row sets the other mount's flag, so it also shows that one flag does not unlock the
// other mount.
INSTANTIATE_TEST_SUITE_P(Mounts, MountTest,
                         ::testing::Values(MountCase{1, 1, 1, 1, 0},    // first mount
                                           MountCase{2, 1, 0, 2, 1},    // second, unlocked
                                           MountCase{2, 0, 1, 1, 0},    // second, locked
                                           MountCase{3, 0, 1, 3, 5},    // third, unlocked
                                           MountCase{3, 1, 0, 1, 0},    // third, locked
                                           MountCase{7, 1, 1, 1, 0}));  // no such mount

TEST_F(MissionTest, TestModeStartsTheScenesOwnMission) {
  nlohmann::json scene = sceneJson();
  for (auto& o : scene["objects"])
    if (o["name"] == "LevelSetup") {
      auto& fields = o["components"][0]["fields"];
      // With testMode on, the level, character and mode in the scene win over the ones the load
      // asks for.
      fields["testMode"] = true;
      fields["level"] = 7;
      fields["character"] = 3;
      fields["mode"] = 2;
    }
  // Character 3 still needs its unlock flag; without it the rider would fall back to the first.
  engine().store().setInt("car3", 1);
  // Asks for mission 1 and mount 1, which differ from the scene's 7 and 3, so the checks can tell
  // which side won.
  loadEdited(scene, 1, 1);
  EXPECT_EQ(GameConstants::activeLevel, 7);
  EXPECT_EQ(GameConstants::activeCharacter, 3);
  EXPECT_EQ(GameConstants::activeMode, 2);
  EXPECT_TRUE(shown("Mission7"));
  EXPECT_EQ(gpm().player.get(), &object("Rider3"));
}

TEST_F(MissionTest, ShortListsAndMissingWiringAreReportedNotFollowed) {
  nlohmann::json scene = sceneJson();
  for (auto& o : scene["objects"])
    if (o["name"] == "LevelSetup") {
      auto& fields = o["components"][0]["fields"];
      // Mission 9 reads entry 8, counted from zero, so two entries are too few.
      fields["levels"] = {60, 61};
      fields["startingPointsHorse"] = nlohmann::json::array();
      fields["HeroMain"] = {10};
      // One entry is left, enough for Objective1; the second objective's entry 1 is what gets
      // reported.
      fields["ObjectionToHandle"] = {54};
      fields.erase("gpm");
    }
  loadEdited(scene, 9, 2);
  // Runs past the two-second delay, so that the late objectives are attempted as well.
  engine().runSeconds(2.5);
  EXPECT_TRUE(logContains("levels has 2 entries, entry 8 is needed"));
  EXPECT_TRUE(logContains("startingPointsHorse has 0 entries"));
  EXPECT_TRUE(logContains("ObjectionToHandle has 1 entries, entry 1 is needed"));
  EXPECT_TRUE(logContains("gpm is not set"));
  // A gap in one list does not stop the rest: the coins of mission 9 are still set and the
  // objective that is still wired still appears.
  EXPECT_EQ(lm().coinsBaseValue, 1900);
  EXPECT_TRUE(shown("Objective1"));
}

}  // namespace
}  // namespace sp::test
