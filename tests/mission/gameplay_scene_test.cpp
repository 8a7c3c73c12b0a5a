// The real gameplay scene, played through the on-screen joystick and buttons only.
#include <gtest/gtest.h>

#include <functional>

#include "combat/enemy_soldier.h"
#include "mission/arrow_script.h"
#include "mission/game_play_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/hold_control.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/ui.h"
#include "platform/engine_fixture.h"
#include "platform/packages/shooter_ai.h"
#include "platform/packages/virtual_input.h"
#include "state/game_constants.h"

namespace sp::test {
namespace {

class GamePlaySceneTest : public EngineTest {
 protected:
  GamePlaySceneTest() : EngineTest(std::filesystem::path(SP_SOURCE_DIR) / "assets") {
    Registry::instance().resetStatics();
  }
  ~GamePlaySceneTest() override {
    if (auto* joystick = engine().findObjectOfType<Joystick>(true)) joystick->resetAxes();
    if (auto* shoot = engine().findObject("ShootButton", true))
      if (auto* button = shoot->getComponent<OnScreenButton>()) button->pointerUp();
  }

  void start(int mission) {
    GameConstants::activeLevel = mission;
    ASSERT_TRUE(engine().loadSceneNow("GamePlay"));
    engine().runFrame();
    press("ObjectiveOkButton");
  }

  GameObject& object(std::string_view name) {
    GameObject* found = engine().findObject(name, true);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }

  void press(std::string_view name) {
    auto* button = object(name).getComponent<Button>();
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->click(), "") << name;
  }

  void steer(glm::vec2 stick) {
    auto* joystick = object("Joystick").getComponent<Joystick>();
    ASSERT_NE(joystick, nullptr);
    joystick->setInput(stick);
  }

  // Runs frames until `done` holds or `seconds` of real time have passed; true when it held.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    const double end = engine().time().realTime + seconds;
    while (!done()) {
      if (engine().time().realTime >= end) return false;
      engine().runFrame();
    }
    return true;
  }

  // One frame of the stick toward `stick`: the rider turns that way and stands again.
  void turn(glm::vec2 stick) {
    steer(stick);
    engine().runFrame();
    steer({0, 0});
  }

  GameObject& rider() { return *engine().findObjectOfType<GamePlayManager>()->player.get(); }

  // Every gangster still standing that the player can see.
  std::vector<GameObject*> liveGangsters() {
    std::vector<GameObject*> found;
    for (auto* soldier : engine().findObjectsOfType<EnemySoldier>())
      if (!soldier->isDead) found.push_back(&soldier->gameObject());
    for (auto* gunman : engine().findObjectsOfType<ShooterAI>())
      if (!gunman->isDead()) found.push_back(&gunman->gameObject());
    for (auto* lookout : engine().findObjectsOfType<ArrowScript>())
      if (!lookout->counted()) found.push_back(&lookout->gameObject());
    return found;
  }

  glm::vec3 offsetTo(const GameObject& target) {
    glm::vec3 d = target.transform().position() - rider().transform().position();
    d.y = 0;
    return d;
  }

  // Plays like a player who fights: dismisses every objective box, runs at the nearest
  // gangster until he is within 20 units, then faces him with the shoot button held.
  bool fightUntil(const std::function<bool()>& done, double seconds) {
    auto* shoot = object("ShootButton").getComponent<OnScreenButton>();
    return runUntil(
        [&] {
          if (done()) return true;
          if (object("ObjectiveBox").activeInHierarchy()) press("ObjectiveOkButton");
          GameObject* nearest = nullptr;
          for (GameObject* g : liveGangsters())
            if (!nearest || glm::length(offsetTo(*g)) < glm::length(offsetTo(*nearest)))
              nearest = g;
          if (!nearest) return false;
          const glm::vec3 d = offsetTo(*nearest);
          const glm::vec2 way = glm::normalize(glm::vec2(d.x, d.z));
          const bool close = glm::length(d) < 20;
          steer(close ? way * 0.05f : way);
          if (close)
            shoot->pointerDown();
          else
            shoot->pointerUp();
          return false;
        },
        seconds);
  }

  // Rides at `target` until `done` (it may move).
  bool chase(std::string_view target, const std::function<bool()>& done, double seconds) {
    GameObject& goal = object(target);
    return runUntil(
        [&] {
          if (done()) return true;
          if (object("ObjectiveBox").activeInHierarchy()) press("ObjectiveOkButton");
          const glm::vec3 d = offsetTo(goal);
          if (glm::length(d) > 0.5f) steer(glm::normalize(glm::vec2(d.x, d.z)));
          return false;
        },
        seconds);
  }

  static std::vector<std::string> errorsLogged() {
    std::vector<std::string> errors;
    for (const LogLine& line : logLines())
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    return errors;
  }

  bool failed() { return object("LevelFailPanel").activeInHierarchy(); }
  bool completed() { return object("LevelCompletePanel").activeInHierarchy(); }
};

TEST_F(GamePlaySceneTest, RidingIntoTheRiverFailsAtOnce) {
  start(1);
  steer({1, 0});
  ASSERT_TRUE(runUntil([&] { return failed(); }, 15));
  EXPECT_LT(engine().time().gameTime, 15);
  EXPECT_TRUE(logContains("this is: River"));
}

TEST_F(GamePlaySceneTest, ShovingAChainedLoadBreaksItsChainAndFails) {
  start(1);
  steer({-0.67f, 0.74f});
  ASSERT_TRUE(runUntil([&] { return failed(); }, 20));
  EXPECT_TRUE(logContains("chain broke: "));
  EXPECT_FALSE(logContains("this is: River"));
}

// The river and the construction site's chained loads flank the street of every mission.
TEST_F(GamePlaySceneTest, EveryMissionIsLostInTheRiverAndAtTheChains) {
  for (int mission = 1; mission <= 12; ++mission) {
    SCOPED_TRACE(mission);
    for (const bool river : {true, false}) {
      Registry::instance().resetStatics();
      clearLog();
      start(mission);
      steer(river ? glm::vec2(1, 0) : glm::vec2(-0.67f, 0.74f));
      EXPECT_TRUE(runUntil([&] { return failed(); }, 20));
      EXPECT_TRUE(logContains(river ? "this is: River" : "chain broke: "));
    }
  }
}

// A chase or escort that is left alone runs its meter down and is lost.
TEST_F(GamePlaySceneTest, ChaseMetersRunOut) {
  for (const int mission : {3, 5, 7, 9}) {
    SCOPED_TRACE(mission);
    Registry::instance().resetStatics();
    clearLog();
    start(mission);
    EXPECT_TRUE(runUntil([&] { return failed(); }, 210));
    EXPECT_TRUE(logContains("The chase is lost"));
  }
}

// Mission 3 shows no box after its first: getting on and off alone swaps the control sets.
TEST_F(GamePlaySceneTest, MountingAndDismountingSwapTheControlSets) {
  start(3);
  auto shown = [&](std::string_view name) { return object(name).activeInHierarchy(); };
  ASSERT_TRUE(shown("HeroCanvas"));
  ASSERT_FALSE(shown("HorseCanvas"));
  press("MountButton");
  EXPECT_TRUE(shown("HorseCanvas"));
  EXPECT_FALSE(shown("HeroCanvas"));
  engine().runFrame();
  press("DismountButton");
  EXPECT_TRUE(shown("HeroCanvas"));
  EXPECT_TRUE(shown("MainCanvas1"));
  EXPECT_FALSE(shown("HorseCanvas"));
}

// Whatever the mount, only its rider's heads-up canvas and camera are live.
TEST_F(GamePlaySceneTest, OnlyTheChosenRidersCanvasAndCameraRun) {
  for (const int mount : {1, 2, 3}) {
    SCOPED_TRACE(mount);
    Registry::instance().resetStatics();
    engine().store().setInt("car2", 1);
    engine().store().setInt("car3", 1);
    GameConstants::activeCharacter = mount;
    start(1);
    for (const int rider : {1, 2, 3}) {
      EXPECT_EQ(object("MainCanvas" + std::to_string(rider)).activeInHierarchy(), rider == mount)
          << rider;
      EXPECT_EQ(object("Camera" + std::to_string(rider)).activeInHierarchy(), rider == mount)
          << rider;
    }
  }
}

TEST_F(GamePlaySceneTest, MissionOneIsWonInTheSaddle) {
  start(1);
  press("MountButton");
  steer({0, 1});
  ASSERT_TRUE(runUntil([&] { return object("ObjectiveBox").activeInHierarchy(); }, 5));
  press("ObjectiveOkButton");
  steer({0, 1});
  ASSERT_TRUE(runUntil([&] { return object("JewelleryShop").activeInHierarchy(); }, 5));
  steer({0.41f, 0.91f});
  ASSERT_TRUE(runUntil([&] { return completed(); }, 8));
  EXPECT_EQ(GameConstants::activeLevel, 2);
  EXPECT_TRUE(object("ShopMarker").activeInHierarchy());
  EXPECT_EQ(errorsLogged(), std::vector<std::string>{});
}

// The district's tram, signs, circling bird and construction yard run from the start of a
// mission, the machines driven by their on-screen controls.
TEST_F(GamePlaySceneTest, TheDistrictsMachinesAndPropsRunInAMission) {
  start(2);
  GameObject& tram = object("Tram");
  GameObject& flyer = object("Flyer");
  GameObject& fork = object("Fork");
  GameObject& hand = object("CutterHand");
  const glm::vec3 tramAt = tram.transform().position();
  const glm::vec3 flyerAt = flyer.transform().position();
  const glm::quat forkAt = fork.transform().localRotation();
  hand.transform().setLocalEulerAngles({10, 0, 0});  // below the cutter hand's 50 degrees

  ASSERT_EQ(object("LiftHold").getComponent<HoldControl>()->pointerDown(), "");
  object("LiftSlider").getComponent<Slider>()->setValue(0.5f);
  object("BodySlider").getComponent<Slider>()->setValue(1);
  engine().runSeconds(1);
  EXPECT_NEAR(eulerFromQuat(object("CutterMainBody").transform().localRotation()).z, 100, 1e-3);
  EXPECT_TRUE(tram.activeInHierarchy());
  EXPECT_LT(tram.transform().position().z, tramAt.z);
  EXPECT_GT(glm::distance(flyer.transform().position(), flyerAt), 1.0f);
  EXPECT_LT(glm::abs(glm::dot(fork.transform().localRotation(), forkAt)), 0.9999f);
  EXPECT_NEAR(eulerFromQuat(hand.transform().localRotation()).x, 50, 1e-3);
  ASSERT_EQ(object("LiftHold").getComponent<HoldControl>()->pointerUp(), "");
  ASSERT_EQ(object("DrillOn").getComponent<Button>()->click(), "");
  EXPECT_TRUE(object("Drill").getComponent<Animator>()->getBool("isTrue"));
  EXPECT_EQ(errorsLogged(), std::vector<std::string>{});
}

// The aim fires by itself on the crouching lookout; the gunman, who has run up to thirty units,
// needs the shoot button held.
TEST_F(GamePlaySceneTest, MissionTwoIsWonByTurningAndShooting) {
  start(2);
  engine().runSeconds(3);
  turn({-0.18f, 0.98f});
  ASSERT_TRUE(runUntil([&] { return GameConstants::enemyDeadCount == 1; }, 5));
  turn({0.2f, 0.98f});
  object("ShootButton").getComponent<OnScreenButton>()->pointerDown();
  ASSERT_TRUE(runUntil([&] { return completed(); }, 8));
  EXPECT_EQ(GameConstants::enemyDeadCount, 2);
  EXPECT_EQ(engine().store().getInt("currency", 0), 500);
}

TEST_F(GamePlaySceneTest, TheGangstersCarIsCaughtAtAGallop) {
  start(3);
  press("MountButton");
  steer({0, 1});
  ASSERT_TRUE(runUntil([&] { return completed(); }, 12));
  EXPECT_TRUE(logContains("this is: CatchZone"));
}

TEST_F(GamePlaySceneTest, TheEscortIsWonByStoppingTheAmbusher) {
  start(5);
  EXPECT_TRUE(fightUntil([&] { return completed() || failed(); }, 120));
  EXPECT_TRUE(completed());
}

TEST_F(GamePlaySceneTest, TheRacingCarIsRunDownInTheSaddle) {
  start(7);
  press("MountButton");
  EXPECT_TRUE(chase(
      "RacingCar", [&] { return completed() || failed(); }, 200));
  EXPECT_TRUE(completed());
  EXPECT_TRUE(logContains("this is: CatchZone"));
}

// The depot yard is held five seconds while the ambush of the bus opens fire.
TEST_F(GamePlaySceneTest, TheBusEscortIsWonByHoldingTheYard) {
  start(9);
  press("MountButton");
  GameObject& yard = object("DepotYard");
  ASSERT_TRUE(chase(
      "DepotYard", [&] { return glm::length(offsetTo(yard)) < 2; }, 30));
  steer({0, 0});
  EXPECT_TRUE(object("AmbushLeft").activeInHierarchy());
  ASSERT_TRUE(runUntil([&] { return completed() || failed(); }, 10));
  EXPECT_TRUE(completed());
  EXPECT_TRUE(logContains("Inside For 5-Secs"));
}

// Each kill mission, fought through to its end on foot.
TEST_F(GamePlaySceneTest, KillMissionsAreWonByFighting) {
  struct Case {
    int mission;
    int kills;
    double seconds;
  };
  for (const Case c : {Case{4, 3, 90}, Case{6, 4, 120}, Case{8, 5, 180}, Case{10, 6, 220},
                       Case{11, 6, 120}, Case{12, 8, 280}}) {
    SCOPED_TRACE(c.mission);
    Registry::instance().resetStatics();
    clearLog();
    start(c.mission);
    EXPECT_TRUE(fightUntil([&] { return completed() || failed(); }, c.seconds));
    EXPECT_TRUE(completed());
    EXPECT_GE(GameConstants::enemyDeadCount, c.kills);
    EXPECT_EQ(errorsLogged(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace sp::test
