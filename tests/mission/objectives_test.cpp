/*
 * Checks what happens during play: waypoints, the hold zone, water and catch volumes, the
 * objective box, the control sets and an animated prop. A test places trigger volumes far from
 * everything and enters them by hand, so nothing fires before it is meant to. Entering a waypoint
 * hides it, shows the next and may open the box; a goal hides the main canvas and completes the
 * mission after a delay. The box freezes time, so it has to be dismissed before a delay can run
 * out.
 */
#include <gtest/gtest.h>
#include <ostream>

#include "cameras/my_look_at.h"
#include "mission/animation_set.h"
#include "mission/destination_point.h"
#include "mission/mission_fixture.h"
#include "mission/obstacles.h"
#include "platform/engine/animator.h"
#include "platform/engine/ui.h"
#include "platform/packages/path_follower.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "state/game_constants.h"

namespace sp::test {
namespace {

class ObjectivesTest : public MissionTest {
 protected:
  // A waypoint chain: each point hands on to the next, which starts hidden.
  std::vector<DestinationPoint*> chain(const std::vector<std::string>& tags) {
    std::vector<DestinationPoint*> points;
    for (std::size_t i = 0; i < tags.size(); ++i) {
      auto& point = volume<DestinationPoint>("Point" + std::to_string(i + 1), tags[i]);
      // The new point is not in the list yet, so back() is still the one before it.
      if (i > 0) {
        points.back()->nextDestination = Handle<GameObject>(&point.gameObject());
        point.gameObject().setActive(false);
      }
      points.push_back(&point);
    }
    // One frame lets the arrows pick up the first point.
    engine().runFrame();
    return points;
  }
  std::string boxText() { return object("ObjectiveText").getComponent<Text>()->text; }
  GameObject* arrowTarget() { return object("Arrow1").getComponent<MyLookAt>()->target.get(); }
};

TEST_F(ObjectivesTest, ActionPointsHandOnAndTheArrowsFollowTheNewest) {
  startMission(2);
  dismissBriefing();
  auto points = chain({"Action", "Barrel", "Finish"});
  EXPECT_EQ(arrowTarget(), &points[0]->gameObject());
  // The stick is held over so that the reset to zero on entering the point can be seen.
  object("Joystick").getComponent<Joystick>()->setInput({1, 0});
  enter(points[0]->gameObject());
  EXPECT_FALSE(points[0]->gameObject().activeSelf());
  EXPECT_TRUE(points[1]->gameObject().activeSelf());
  EXPECT_FALSE(shown("HeroCanvas"));
  EXPECT_FALSE(shown("HorseCanvas"));
  EXPECT_EQ(object("Joystick").getComponent<Joystick>()->input(), glm::vec2(0));
  EXPECT_FALSE(shown("ObjectiveBox"));  // mission 2 shows nothing at a waypoint
  // The arrows choose their target during a frame, so the new point is not their target before
  // this.
  engine().runFrame();
  EXPECT_EQ(arrowTarget(), &points[1]->gameObject());

  enter(points[1]->gameObject());
  EXPECT_TRUE(points[2]->gameObject().activeSelf());
  engine().runFrame();
  enter(points[2]->gameObject());
  EXPECT_FALSE(gpm().mainCanvas->activeSelf());
  // The finish completes the mission 1.5 s after it is entered: not yet at 1.4 s, done at 1.55 s.
  // The canvas is hidden at once.
  engine().runSeconds(1.4);
  EXPECT_FALSE(gpm().missionComplete());
  engine().runSeconds(0.15);
  EXPECT_TRUE(gpm().missionComplete());
  EXPECT_EQ(coins(), 500);
}

// The last point of a chain hands on to its marker; a point with nothing to hand on to is a
// broken chain.
TEST_F(ObjectivesTest, APointWithNothingNextReportsTheBrokenChain) {
  for (const char* tag : {"Action", "Barrel"}) {
    SCOPED_TRACE(tag);
    // Without this, the message logged for the first tag would satisfy the check for the second.
    clearLog();
    startMission(2);
    dismissBriefing();
    auto points = chain({tag});
    enter(points[0]->gameObject());
    EXPECT_TRUE(logContains("DestinationPoint on \"Point1\": nextDestination is not set"));
  }
}

TEST_F(ObjectivesTest, OtherObjectsDoNotTriggerAPoint) {
  startMission(2);
  auto points = chain({"Finish"});
  GameObject& car = engine().createObject("Car");
  car.addComponent<BoxCollider>();
  // The assertion makes sure the contact was delivered. Otherwise the point would stay active
  // simply because nothing had touched it.
  ASSERT_TRUE(engine().system<PhysicsWorld>().simulateTriggerEnter(points[0]->gameObject(), car));
  EXPECT_TRUE(points[0]->gameObject().activeSelf());
}

TEST_F(ObjectivesTest, Mission1CompletesAtTheSecondActionPoint) {
  startMission(1);
  dismissBriefing();
  // Both points carry the same tag, so the mission has to tell them apart by
  // firstObjectiveCleared, which the first one sets.
  auto points = chain({"Action", "Action"});
  enter(points[0]->gameObject());
  EXPECT_TRUE(GameConstants::firstObjectiveCleared);
  EXPECT_TRUE(shown("ObjectiveBox"));
  EXPECT_EQ(boxText(), "Ride Horse And Go to Jewellery Shop !!");
  // The box opened by the first point has to go before the second point's delay can count. That
  // delay is 1.2 s, between the checks at 1.15 s and 1.25 s.
  dismissBriefing();
  engine().runFrame();
  enter(points[1]->gameObject());
  EXPECT_FALSE(gpm().mainCanvas->activeSelf());
  engine().runSeconds(1.15);
  EXPECT_FALSE(gpm().missionComplete());
  engine().runSeconds(0.1);
  EXPECT_TRUE(gpm().missionComplete());
}

// A chase whose meter ran out shortly before the goal was reached is won, not lost.
TEST_F(ObjectivesTest, AReachedGoalIsNotLostWhileItsCompletionIsPending) {
  startMission(3);  // drains 1 per second from 10
  dismissBriefing();
  auto points = chain({"Finish"});
  // The meter is empty at 10 s, so the failure is due at 13 s. The goal is reached at 12 s and
  // completes at 13.5 s. The first check, at 13.2 s, falls between the two and the second, at 13.6
  // s, after both.
  engine().runSeconds(10 + 2.0);  // "endScnee" is 1 s away
  enter(points[0]->gameObject());
  engine().runSeconds(1.2);
  EXPECT_FALSE(shown("LevelFailPanel"));
  engine().runSeconds(0.4);
  EXPECT_TRUE(gpm().missionComplete());
  EXPECT_FALSE(shown("LevelFailPanel"));
}

TEST_F(ObjectivesTest, Mission6SecondStageSendsThePlayerToFight) {
  startMission(6);
  dismissBriefing();
  // The first point leaves the traffic on for the ride; the second hides it with the arrows and
  // leaves the mission to be won by kills.
  auto points = chain({"Action", "Action"});
  enter(points[0]->gameObject());
  EXPECT_EQ(boxText(), "Ride Horse and Protect Policeman !!");
  EXPECT_TRUE(shown("Traffic"));
  dismissBriefing();
  engine().runFrame();
  enter(points[1]->gameObject());
  EXPECT_EQ(boxText(), "Attack gangsters !!");
  EXPECT_FALSE(shown("Traffic"));
  EXPECT_FALSE(shown("Arrow1"));
  dismissBriefing();
  // Four kills win mission 6, and the complete screen follows two seconds later.
  GameConstants::enemyDeadCount = 4;
  engine().runSeconds(2.1);
  EXPECT_TRUE(gpm().missionComplete());
}

// What the first action point of a mission does. Missions 1, 2 and 6 are missing from the table
// because they have tests of their own. In each row the arrows and the traffic are hidden together
// or not at all.
struct WaypointCase {
  int mission;
  const char* text;  // nullptr: the box stays closed
  bool arrowsHidden;
  bool trafficHidden;
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const WaypointCase& c, std::ostream* out) {
  *out << "mission " << c.mission;
}

class WaypointTextTest : public ObjectivesTest,
                         public ::testing::WithParamInterface<WaypointCase> {};

TEST_P(WaypointTextTest, AnActionPointShowsItsMissionsObjective) {
  const WaypointCase& c = GetParam();
  startMission(c.mission);
  dismissBriefing();
  // One point is enough, since the checks are about the mission's own response and not about
  // handing on.
  auto points = chain({"Action"});
  enter(points[0]->gameObject());
  EXPECT_EQ(shown("ObjectiveBox"), c.text != nullptr);
  // A null text means a closed box, so there is no string to compare.
  if (c.text) {
    EXPECT_EQ(boxText(), c.text);
  }
  EXPECT_EQ(!shown("Arrow1"), c.arrowsHidden);
  EXPECT_EQ(!shown("Traffic"), c.trafficHidden);
}

INSTANTIATE_TEST_SUITE_P(
    Missions, WaypointTextTest,
    ::testing::Values(WaypointCase{3, nullptr, false, false}, WaypointCase{4, nullptr, true, true},
                      WaypointCase{5, "Escort Police Car !!", false, false},
                      WaypointCase{7, "Follow car and give traffic ticket!!", false, false},
                      WaypointCase{8, "Attack gangsters !!", true, true},
                      WaypointCase{9, nullptr, false, false},
                      WaypointCase{10, "Dismount Horse and Fight with Gangsters!!", true, true},
                      WaypointCase{11, nullptr, false, false},
                      WaypointCase{12, "Attack gangsters !!", true, true}),
    [](const auto& info) { return "mission" + std::to_string(info.param.mission); });

// Starts each test in mission 3 with one hold zone ready. The chase meter of that mission drains
// as well, empty at 10 s and lost at 13 s, so the game time of a test here has to stay below that.
class HoldZoneTest : public ObjectivesTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the mission is loaded on what it prepares.
    ObjectivesTest::SetUp();
    startMission(3);
    dismissBriefing();
    zone = chain({"Metal"})[0];
  }
  // The ring's fill is the share of the five seconds already spent inside, from 0 to 1.
  float ring() { return object("LoadingBar").getComponent<Image>()->fillAmount(); }
  DestinationPoint* zone = nullptr;
};

TEST_F(HoldZoneTest, FiveSecondsInsideCompleteTheMission) {
  enter(zone->gameObject());
  engine().runSeconds(2.5);
  EXPECT_TRUE(shown("RadialBar"));
  // 2.5 s of 5 s is one half; the tolerance allows for whole frames. The hold is done by 5.05 s,
  // and the completion follows within another 1.55 s.
  EXPECT_NEAR(ring(), 0.5f, 0.02f);
  engine().runSeconds(2.55);
  EXPECT_TRUE(logContains("Inside For 5-Secs"));
  EXPECT_FALSE(gpm().mainCanvas->activeSelf());
  engine().runSeconds(1.55);
  EXPECT_TRUE(gpm().missionComplete());
  EXPECT_EQ(coins(), 700);
}

TEST_F(HoldZoneTest, LeavingResetsTheRing) {
  enter(zone->gameObject());
  engine().runSeconds(4.9);
  leave(zone->gameObject());
  EXPECT_FLOAT_EQ(ring(), 0);
  EXPECT_FALSE(shown("RadialBar"));
  EXPECT_FLOAT_EQ(zone->timer, 0);
  // The two stays come to 9.8 s together, yet the goal is not reached: the count starts again from
  // 0, and the second stay has to last five seconds by itself.
  enter(zone->gameObject());
  engine().runSeconds(4.9);
  EXPECT_FALSE(zone->oneTimeCheck);
  engine().runSeconds(0.2);
  EXPECT_TRUE(zone->oneTimeCheck);
}

TEST_F(HoldZoneTest, NoProgressWhileTimeIsFrozen) {
  enter(zone->gameObject());
  engine().runSeconds(1);
  const float before = zone->timer;
  gpm().pauseGame();
  // Ten seconds would be twice the hold time if time ran. The pause must also keep the progress
  // made, not reset it as leaving does.
  engine().runSeconds(10);
  EXPECT_FLOAT_EQ(zone->timer, before);
  EXPECT_FALSE(zone->oneTimeCheck);
}

TEST_F(ObjectivesTest, WaterFailsTheMissionUnlessItIsComplete) {
  startMission(5);
  dismissBriefing();
  // Hidden beforehand, so that the last check of this half shows that the failure brings the
  // canvas back.
  gpm().mainCanvas->setActive(false);
  auto& water = volume<Obstacles>("Water", "Water");
  // The volume is made by the test and not by the scene, so its manager has to be set by hand.
  water.gpm = Handle<GamePlayManager>(&gpm());
  enter(water.gameObject());
  EXPECT_TRUE(logContains("other is: Rider1this is: Water"));
  EXPECT_TRUE(gpm().missionFailed());
  EXPECT_TRUE(shown("LevelFailPanel"));
  EXPECT_TRUE(gpm().mainCanvas->activeSelf());

  startMission(5);
  auto& again = volume<Obstacles>("Water", "Water");
  again.gpm = Handle<GamePlayManager>(&gpm());
  // Completed before the water is entered, so the same contact must now open no failed screen.
  gpm().LevelComplete();
  enter(again.gameObject());
  EXPECT_FALSE(shown("LevelFailPanel"));
}

TEST_F(ObjectivesTest, CatchingAPathMoverStopsItOnce) {
  startMission(7);
  dismissBriefing();
  GameObject& car = engine().createObject("RacingCar");
  auto* mover = car.addComponent<PathFollower>();
  // A distant path point keeps the car under way, so that stopped() can only be true because it
  // was caught.
  mover->points = {{100, 0, 0}};
  auto& stopZone = volume<Obstacles>("CatchZone", "dialog");
  // The zone is a child of the car and has to find the mover on its parent. Being caught hides the
  // zone and holds the rider still, but does not end the mission.
  stopZone.gameObject().setParent(&car);
  stopZone.gpm = Handle<GamePlayManager>(&gpm());
  enter(stopZone.gameObject());
  EXPECT_TRUE(mover->stopped());
  EXPECT_FALSE(stopZone.gameObject().activeSelf());
  EXPECT_TRUE(rider().getComponent<RigidBody>()->isKinematic);
  EXPECT_TRUE(stopZone.stopped());
  EXPECT_FALSE(gpm().missionOver());
}

TEST_F(ObjectivesTest, ObstacleCompletionIsPaidOnce) {
  startMission(9);
  auto& prop = volume<Obstacles>("Bus", "Untagged");
  prop.gpm = Handle<GamePlayManager>(&gpm());
  // Called directly, without a trigger. Mission 9 pays 1900, and the second call adds neither
  // coins nor another step.
  prop.Complete();
  prop.Complete();
  EXPECT_EQ(coins(), 1900);
  EXPECT_EQ(GameConstants::activeLevel, 10);
}

TEST_F(ObjectivesTest, DismissingTheBoxGivesTheControlsOfTheRidersStance) {
  for (bool mounted : {true, false}) {
    startMission(4);
    // The animator's flag decides the set of controls, so it has to be in place before the box is
    // dismissed. The main canvas belongs to the rider on foot.
    rider().getComponent<Animator>()->setBool("Mount", mounted);
    object("Joystick").getComponent<Joystick>()->setInput({0, 1});
    dismissBriefing();
    EXPECT_FALSE(shown("ObjectiveBox"));
    EXPECT_EQ(shown("HorseCanvas"), mounted);
    EXPECT_EQ(shown("HeroCanvas"), !mounted);
    EXPECT_EQ(gpm().mainCanvas->activeSelf(), !mounted);
    EXPECT_EQ(object("Joystick").getComponent<Joystick>()->input(), glm::vec2(0));
    EXPECT_FLOAT_EQ(engine().timeScale(), 1);
  }
}

// Getting on or off swaps the sets as the box does, but not behind the box or an end screen, and
// a won mission's main canvas stays away.
TEST_F(ObjectivesTest, MountChangesSwapTheControlSetsWhileTheMissionIsPlayed) {
  startMission(4);
  dismissBriefing();
  // The flag is written first because showRiderControls chooses by it.
  auto mountAndTell = [&](bool mounted) {
    rider().getComponent<Animator>()->setBool("Mount", mounted);
    gpm().showRiderControls();
  };
  mountAndTell(true);
  EXPECT_TRUE(shown("HorseCanvas"));
  EXPECT_FALSE(shown("HeroCanvas"));

  gpm().dialogScript->show("Attack gangsters !!");
  // The change is not shown while the box is open, but it is not lost: dismissing the box reads
  // the flag and shows the controls for a rider on foot.
  mountAndTell(false);
  EXPECT_TRUE(shown("HorseCanvas")) << "behind the box";
  dismissBriefing();
  EXPECT_TRUE(shown("HeroCanvas"));

  mountAndTell(true);
  gpm().mainCanvas->setActive(false);
  // The win is now pending. The sets may still swap, but the main canvas, which getting off would
  // normally bring back, has to stay hidden.
  gpm().beginCompletion();
  mountAndTell(false);
  EXPECT_TRUE(shown("HeroCanvas"));
  EXPECT_FALSE(shown("HorseCanvas"));
  EXPECT_FALSE(gpm().mainCanvas->activeSelf()) << "the win hid it";

  startMission(4);
  dismissBriefing();
  // An end screen blocks the swap altogether: the set for a rider on foot stays although the flag
  // says mounted.
  gpm().GameOver();
  mountAndTell(true);
  EXPECT_TRUE(shown("HeroCanvas")) << "behind the end screen";
  EXPECT_FALSE(shown("HorseCanvas"));
}

TEST_F(ObjectivesTest, DismissingTheBoxBehindAnEndScreenKeepsTheGameFrozen) {
  startMission(5);
  // The box is still open when the mission fails. Dismissing it would normally set the time scale
  // to 1 and show the controls, and here it must do neither.
  gpm().GameOver();
  dismissBriefing();
  EXPECT_FLOAT_EQ(engine().timeScale(), 0);
  EXPECT_FALSE(shown("HeroCanvas"));
}

TEST_F(ObjectivesTest, AnimatedPropAlternatesAndRisesForThePlayer) {
  startMission(8);
  dismissBriefing();
  auto& pole = volume<AnimationSet>("Pole", "pole");
  auto* animator = pole.gameObject().addComponent<Animator>();
  pole.animator = Handle<Animator>(animator);
  std::vector<bool> flags;
  // The flag flips every four seconds, so the samples lie 0.1 s on either side of 4, 8 and 12 s.
  for (double at : {3.9, 4.1, 7.9, 8.1, 11.9, 12.1}) {
    // Runs just what is missing up to the wanted game time, so that frame rounding does not add up
    // over the six samples.
    engine().runSeconds(at - engine().time().gameTime);
    flags.push_back(animator->getBool("goBack"));
  }
  EXPECT_EQ(flags, (std::vector<bool>{false, true, true, false, false, true}));
  enter(pole.gameObject());
  EXPECT_TRUE(animator->getBool("goUp"));
}

}  // namespace
}  // namespace sp::test
