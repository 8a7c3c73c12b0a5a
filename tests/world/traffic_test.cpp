/*
 * Tests when a vehicle halts for something in its sensing volume and when it drives on. Contacts
 * are reported by hand through enter() and leave(), which run the vehicle's handlers; leaving may
 * schedule resumeMove, and running game time lets it fire. A person or robot leaving gives a wait
 * of five seconds, a moving vehicle three, and a halted vehicle none at all. Most checks go
 * through halted(), which also compares the flag with the real state of path and wheels.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/packages/constant_motion.h"
#include "platform/packages/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "world/traffic.h"
#include "world/world_fixture.h"

namespace sp::test {
namespace {

// Vehicles far apart on their own straight paths, each with a sensing volume, a body, and a
// wheel turning on constant motion. Contacts are made by hand, as the physics would report them.
class TrafficTest : public WorldTest {
 protected:
  // Positions 1000 apart keep the physics from finding contacts of its own, and names may repeat
  // because the counter sets the place. Other code here relies on the order of creation: the body
  // is collider 0, the sensor collider 1, and the wheel is child 0.
  Traffic& vehicle(const std::string& name, const std::string& tag = "traffic") {
    const float x = 1000.0f * static_cast<float>(++vehicles_);
    GameObject& car = engine().createObject(name);
    car.setTag(tag);
    car.transform().setPosition({x, 0, 0});
    auto* mover = car.addComponent<PathFollower>();
    mover->points = {{x, 0, 500}};
    mover->speed = 1;
    auto* body = car.addComponent<BoxCollider>();
    body->size = {2, 1, 4};
    auto* sensor = car.addComponent<BoxCollider>();
    sensor->isTrigger = true;
    sensor->center = {0, 0, 5};
    GameObject& wheel = engine().createObject(name + "Wheel", &car);
    wheel.addComponent<ConstantMotion>()->angularVelocity = {360, 0, 0};
    return *car.addComponent<Traffic>();
  }

  // Walkers go to negative X, away from the vehicles, so only simulated contacts join them.
  GameObject& walker(const std::string& name, const std::string& tag) {
    GameObject& o = engine().createObject(name);
    o.setTag(tag);
    o.transform().setPosition({-1000.0f * static_cast<float>(++walkers_), 0, 0});
    o.addComponent<BoxCollider>();
    return o;
  }

  // The first object owns the volume and is the one told. A failed ASSERT leaves only this helper,
  // and the calling test goes on.
  void enter(Traffic& car, GameObject& other) {
    ASSERT_TRUE(physics().simulateTriggerEnter(car.gameObject(), other));
  }
  void leave(Traffic& car, GameObject& other) {
    ASSERT_TRUE(physics().simulateTriggerExit(car.gameObject(), other));
  }
  PhysicsWorld& physics() { return engine().system<PhysicsWorld>(); }

  // Halted as the vehicle sees it, and really standing: path held, wheels off.
  static bool halted(const Traffic& car) {
    const bool wheelsOff =
        !car.gameObject().children()[0]->getComponent<ConstantMotion>()->enabled();
    const bool pathHeld = car.getComponent<PathFollower>()->paused();
    EXPECT_EQ(car.isStopped, wheelsOff) << car.gameObject().name();
    EXPECT_EQ(car.isStopped, pathHeld) << car.gameObject().name();
    return car.isStopped;
  }

  // Someone tagged `tag` halts the vehicle and steps out again at once.
  GameObject& stepInAndOut(Traffic& car, const std::string& tag = "Player") {
    GameObject& w = walker("Walker", tag);
    // The new walker gets one frame in the world before the contact is made.
    engine().runFrame();
    enter(car, w);
    leave(car, w);
    return w;
  }

  // Counts the scheduled calls by method name, so the string has to match the name used when
  // scheduling.
  int pendingResumes(const Traffic& car) { return engine().pendingInvokes(car, "resumeMove"); }

 private:
  int vehicles_ = 0;
  int walkers_ = 0;
};

TEST_F(TrafficTest, WhatEntersTheVolumeDecidesWhetherTheVehicleStops) {
  struct Case {
    const char* tag;
    bool otherStopped;  // for a vehicle entering
    bool stops;
  };
  // A vehicle counts only if it is halted itself, which is why the tag "traffic" appears twice
  // with opposite results.
  const Case cases[] = {
      {"Player", false, true},   {"robot", false, true},     {"traffic", true, true},
      {"traffic", false, false}, {"Untagged", false, false}, {"Enemy", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.otherStopped ? " (stopped)" : ""));
    Traffic& car = vehicle("Car");
    GameObject* other = nullptr;
    if (std::string(c.tag) == "traffic") {
      Traffic& ahead = vehicle("Ahead");
      ahead.isStopped = c.otherStopped;
      other = &ahead.gameObject();
    } else {
      other = &walker("Other", c.tag);
    }
    engine().runFrame();
    enter(car, *other);
    EXPECT_EQ(halted(car), c.stops);
    if (c.stops) {
      EXPECT_EQ(car.otherObj.get(), other);
    }
  }
}

TEST_F(TrafficTest, PlayerLeavingLetsTheVehicleDriveOnFiveSecondsLaterWithWheelsTurning) {
  Traffic& car = vehicle("Car");
  GameObject& player = walker("Rider", "Player");
  engine().runFrame();
  enter(car, player);
  const glm::vec3 heldAt = car.transform().position();
  runGameSeconds(2);
  EXPECT_EQ(car.transform().position(), heldAt);
  leave(car, player);
  EXPECT_EQ(pendingResumes(car), 1);
  // 4.9 s and then 0.2 s more put the check on both sides of the five second mark.
  runGameSeconds(4.9);
  EXPECT_TRUE(halted(car));
  EXPECT_EQ(car.transform().position(), heldAt);
  runGameSeconds(0.2);
  EXPECT_FALSE(halted(car));
  runGameSeconds(1);
  // At a speed of 1 the vehicle covers about one unit in this second, well over the 0.5 asked for.
  EXPECT_GT(glm::distance(car.transform().position(), heldAt), 0.5f);
}

TEST_F(TrafficTest, RobotLeavingAlsoWaitsFiveSeconds) {
  Traffic& car = vehicle("Car");
  stepInAndOut(car, "robot");
  runGameSeconds(4.9);
  EXPECT_TRUE(halted(car));
  runGameSeconds(0.2);
  EXPECT_FALSE(halted(car));
}

TEST_F(TrafficTest, VehicleNotTaggedTrafficNeverStopsButStillSchedulesResume) {
  Traffic& car = vehicle("Parked", "Untagged");
  GameObject& player = walker("Rider", "Player");
  engine().runFrame();
  enter(car, player);
  EXPECT_FALSE(halted(car));
  leave(car, player);
  // Leaving schedules a resume without regard to whether the vehicle had halted; it fires within
  // the six seconds and changes nothing.
  EXPECT_EQ(pendingResumes(car), 1);
  runGameSeconds(6);
  EXPECT_EQ(pendingResumes(car), 0);
  EXPECT_FALSE(halted(car));
}

TEST_F(TrafficTest, SteppingBackInWithinFiveSecondsStillDrivesOnAtTheFirstMark) {
  Traffic& car = vehicle("Car");
  GameObject& player = stepInAndOut(car);
  runGameSeconds(2);
  enter(car, player);
  EXPECT_TRUE(halted(car));
  // The first exit was 2 s ago, so its resume comes 3 s from now, although the player is inside
  // again.
  runGameSeconds(3.1);
  EXPECT_FALSE(halted(car)) << "the earlier resume is never cancelled";
  // Collider 1 is the sensor; the contact still exists, so the vehicle drives on with the player
  // in its volume.
  EXPECT_TRUE(physics().inContact(*car.gameObject().getComponents<BoxCollider>()[1],
                                  *player.getComponent<BoxCollider>()));
}

// Front vehicle held by the player; the two behind each sense the one ahead of them.
TEST_F(TrafficTest, QueueOfThreeFormsBehindAHaltedVehicleAndDissolvesFromTheFront) {
  Traffic& front = vehicle("Front");
  Traffic& middle = vehicle("Middle");
  Traffic& back = vehicle("Back");
  GameObject& player = walker("Rider", "Player");
  engine().runFrame();

  enter(front, player);
  enter(middle, front.gameObject());
  enter(back, middle.gameObject());
  EXPECT_TRUE(halted(front));
  EXPECT_TRUE(halted(middle));
  EXPECT_TRUE(halted(back));

  // A halted vehicle ahead never lets the one behind go.
  runGameSeconds(30);
  EXPECT_TRUE(halted(middle));
  EXPECT_TRUE(halted(back));
  EXPECT_EQ(pendingResumes(middle), 0);

  // The front must be driving before it is taken out of the middle one's volume: a vehicle that
  // leaves while halted schedules no resume, and the queue would stay put.
  leave(front, player);
  runGameSeconds(5.1);
  EXPECT_FALSE(halted(front));
  EXPECT_TRUE(halted(middle));

  leave(middle, front.gameObject());
  // Behind a vehicle the wait is three seconds, so 2.9 s is just short and 0.2 s more is enough.
  runGameSeconds(2.9);
  EXPECT_TRUE(halted(middle));
  runGameSeconds(0.2);
  EXPECT_FALSE(halted(middle));
  EXPECT_TRUE(halted(back));

  leave(back, middle.gameObject());
  runGameSeconds(3.1);
  EXPECT_FALSE(halted(back));
}

TEST_F(TrafficTest, HaltedVehicleLeavingTheVolumeBehindSchedulesNothing) {
  Traffic& front = vehicle("Front");
  Traffic& behind = vehicle("Behind");
  GameObject& player = walker("Rider", "Player");
  engine().runFrame();
  enter(front, player);
  enter(behind, front.gameObject());
  leave(behind, front.gameObject());
  EXPECT_EQ(pendingResumes(behind), 0);
  // Ten seconds is longer than either wait, so a resume scheduled by mistake would have fired by
  // now.
  runGameSeconds(10);
  EXPECT_TRUE(halted(behind));
}

TEST_F(TrafficTest, BodyTouchingAnotherVehiclesVolumeIsNotAnEntry) {
  Traffic& front = vehicle("Front");
  Traffic& behind = vehicle("Behind");
  // Set by hand so that the front vehicle would halt if it were wrongly told of the contact: a
  // halted vehicle is a reason to stop.
  behind.isStopped = true;
  engine().runFrame();
  // The front vehicle's body is inside the volume of the one behind: only that one is told.
  enter(behind, front.gameObject());
  EXPECT_FALSE(halted(front));
}

TEST_F(TrafficTest, PausedGameDelaysAPendingResume) {
  Traffic& car = vehicle("Car");
  stepInAndOut(car);
  engine().setTimeScale(0);
  // Time spent at scale 0 does not count towards the wait; the full five seconds are still due
  // afterwards.
  runGameSeconds(20);
  EXPECT_TRUE(halted(car));
  engine().setTimeScale(1);
  runGameSeconds(5.1);
  EXPECT_FALSE(halted(car));
}

TEST_F(TrafficTest, TrafficTaggedObjectWithoutTrafficIsReportedOnceAndIgnored) {
  Traffic& car = vehicle("Car");
  GameObject& crate = walker("Crate", "traffic");
  engine().runFrame();
  for (int i = 0; i < 3; ++i) {
    enter(car, crate);
    leave(car, crate);
  }
  EXPECT_FALSE(halted(car));
  EXPECT_EQ(pendingResumes(car), 0);
  EXPECT_EQ(errorsWith("Traffic on \"Car\": otherObj \"Crate\" is tagged \"traffic\" but has no "
                       "Traffic component"),
            1);

  // Recorded as the last object while halted, it does not let the vehicle go either.
  GameObject& player = walker("Rider", "Player");
  enter(car, player);
  // Puts the crate in the player's place and calls resumeMove directly, without waiting. With no
  // Traffic component to ask, the vehicle stays halted.
  car.otherObj = Handle<GameObject>(&crate);
  car.resumeMove();
  EXPECT_TRUE(halted(car));
}

TEST_F(TrafficTest, VehicleWithoutPathFollowerStillHaltsItsWheelsAndReportsOnce) {
  Traffic& car = vehicle("Car");
  // The mover goes before the first contact, so both halts and the resume between them run without
  // it, and one error is expected for all of them.
  engine().destroy(*car.getComponent<PathFollower>());
  GameObject& player = stepInAndOut(car);
  runGameSeconds(5.1);
  enter(car, player);
  // The flag is read directly because halted() would dereference the missing path follower.
  EXPECT_TRUE(car.isStopped);
  EXPECT_FALSE(car.gameObject().children()[0]->getComponent<ConstantMotion>()->enabled());
  EXPECT_EQ(errorsWith("Traffic on \"Car\": path follower is missing"), 1);
}

}  // namespace
}  // namespace sp::test
