/*
 * Moves objects with the path follower, the constant motion and the navigation agent, and compares
 * where they stand and face with positions worked out by hand. The frame time is fixed at 0.1 s,
 * so ten frames are one second and distance is speed times frames over ten. The tests also cover
 * the ways of standing still: pausing, stopping, disabling, freezing time, and arriving. Positions
 * are compared within a thousandth of a unit.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/packages/constant_motion.h"
#include "platform/packages/nav_agent.h"
#include "platform/packages/path_follower.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

class MovementTest : public EngineTest {
 protected:
  MovementTest() { engine().setFrameTime(0.1f); }

  // A square path of side 10 made of the children of a path object.
  GameObject& squarePath() {
    // The corners begin at (10, 0, 0) and end at the origin, where the follower's car starts, so a
    // full lap from the start is 40 units.
    GameObject& path = engine().createObject("Path");
    const glm::vec3 corners[] = {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}};
    for (const auto& p : corners) engine().createObject("Point", &path).transform().setPosition(p);
    return path;
  }

  // The engine keeps the car and its component; the reference is for use within the test.
  PathFollower& follower(GameObject& path, float speed, bool loop) {
    GameObject& car = engine().createObject("Car");
    auto* f = car.addComponent<PathFollower>();
    f->path = Handle<GameObject>(&path);
    f->speed = speed;
    f->loop = loop;
    return *f;
  }
};

void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-3f)
      << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(MovementTest, PathFollowerRunsThePathFacingItsTravelAndLoops) {
  PathFollower& f = follower(squarePath(), 10, true);
  Transform& car = f.transform();
  engine().runFrames(5);  // 5 units along the first side
  expectNear(car.position(), {5, 0, 0});
  expectNear(car.forward(), {1, 0, 0});
  // 15 units in all: 10 along X to the corner, then 5 along Z.
  engine().runFrames(10);  // round the corner
  expectNear(car.position(), {10, 0, 5});
  expectNear(car.forward(), {0, 0, 1});
  // 45 units in all, a lap of 40 and 5 more, which brings the car back to where it was after five
  // frames.
  engine().runFrames(30);  // three quarters more and back to the start, then on
  expectNear(car.position(), {5, 0, 0});
  EXPECT_FALSE(f.finished());
}

TEST_F(MovementTest, PathFollowerWithoutLoopHaltsAtTheLastPoint) {
  GameObject& car = engine().createObject("Car");
  auto* f = car.addComponent<PathFollower>();
  // Points can be given directly instead of through a path object. In one second the car could
  // cover 20 units, but the path ends after 8 and it must not run past.
  f->points = {{0, 0, 4}, {0, 0, 8}};
  f->speed = 20;
  f->loop = false;
  engine().runFrames(10);
  expectNear(car.transform().position(), {0, 0, 8});
  EXPECT_TRUE(f->finished());
}

TEST_F(MovementTest, PathFollowerStopPauseAndResume) {
  PathFollower& f = follower(squarePath(), 10, true);
  Transform& car = f.transform();
  engine().runFrames(2);
  expectNear(car.position(), {2, 0, 0});

  f.pause(0);  // until resumed
  engine().runFrames(20);
  expectNear(car.position(), {2, 0, 0});
  f.resume();
  engine().runFrames(1);
  expectNear(car.position(), {3, 0, 0});

  f.pause(0.5f);  // holds five frames of 0.1 s, then moves on by itself
  engine().runFrames(5);
  expectNear(car.position(), {3, 0, 0});
  engine().runFrames(1);
  expectNear(car.position(), {4, 0, 0});

  // Disabling holds the place on the path, so the car goes on from 4 to 5 and makes up nothing for
  // the frames it missed.
  f.setEnabled(false);
  engine().runFrames(3);
  expectNear(car.position(), {4, 0, 0});
  f.setEnabled(true);
  engine().runFrames(1);
  expectNear(car.position(), {5, 0, 0});

  f.stop();
  f.resume();  // a stop is for good
  engine().runFrames(5);
  expectNear(car.position(), {5, 0, 0});
  EXPECT_TRUE(f.stopped());
}

// A path without points leaves the car where it is. Three equal points make a path of no length:
// the car goes to that point, and runFrames must still return and leave a finite position, as a
// NaN would fail the comparison.
TEST_F(MovementTest, PathFollowerCopesWithEmptyAndDegeneratePaths) {
  GameObject& empty = engine().createObject("Empty");
  PathFollower& a = follower(empty, 10, true);
  GameObject& car = engine().createObject("Stacked");
  auto* b = car.addComponent<PathFollower>();
  b->points = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  engine().runFrames(5);
  expectNear(a.transform().position(), {0, 0, 0});
  expectNear(car.transform().position(), {1, 0, 0});
}

TEST_F(MovementTest, ConstantMotionMovesAndTurnsPerSecondAndStandsWhenDisabled) {
  GameObject& wheel = engine().createObject("Wheel");
  auto* m = wheel.addComponent<ConstantMotion>();
  m->velocity = {0, 0, 2};
  m->angularVelocity = {0, 90, 0};
  // In world axes the turning does not bend the way: the wheel ends 2 units along Z although it
  // now faces X.
  m->local = false;
  engine().runFrames(10);  // one second
  expectNear(wheel.transform().position(), {0, 0, 2});
  expectNear(wheel.transform().forward(), {1, 0, 0});
  m->setEnabled(false);
  engine().runFrames(10);
  expectNear(wheel.transform().position(), {0, 0, 2});
  // Frozen time must hold the wheel even when the component is enabled.
  engine().setTimeScale(0);
  m->setEnabled(true);
  engine().runFrames(10);
  expectNear(wheel.transform().position(), {0, 0, 2});
}

TEST_F(MovementTest, NavAgentWalksOnTheGroundToItsStoppingDistance) {
  GameObject& soldier = engine().createObject("Soldier");
  soldier.transform().setPosition({0, 1, 0});
  auto* agent = soldier.addComponent<NavAgent>();
  agent->speed = 4;
  agent->stoppingDistance = 2;
  // The destination's height of 5 is ignored. After one second at speed 4 the soldier is at z 4,
  // and it halts 2 short of 20, at z 18.
  agent->setDestination({0, 5, 20});
  engine().runFrames(10);
  expectNear(soldier.transform().position(), {0, 1, 4});  // height kept
  expectNear(soldier.transform().forward(), {0, 0, 1});
  engine().runFrames(100);
  expectNear(soldier.transform().position(), {0, 1, 18});
  EXPECT_TRUE(agent->arrived());

  // Disabled it stands and forgets; enabled again it waits for a new destination.
  agent->setDestination({-10, 1, 18});
  agent->setEnabled(false);
  engine().runFrames(5);
  agent->setEnabled(true);
  engine().runFrames(5);
  expectNear(soldier.transform().position(), {0, 1, 18});
  // The same destination as before: it takes this new call to set the soldier walking, and half a
  // second at speed 4 covers 2 units.
  agent->setDestination({-10, 1, 18});
  engine().runFrames(5);
  expectNear(soldier.transform().position(), {-2, 1, 18});
  expectNear(soldier.transform().forward(), {-1, 0, 0});
}

}  // namespace
}  // namespace sp::test
