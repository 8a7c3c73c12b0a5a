#include <glm/geometric.hpp>

#include <set>

#include "combat/my_way_point.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

// A mover and a square route of four points, 10 units apart.
class WayPointTest : public EngineTest {
 protected:
  WayPointTest() {
    route = &engine().createObject("Route");
    const glm::vec3 corners[] = {{0, 0, 10}, {10, 0, 10}, {10, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i)
      engine().createObject(fmt::format("Point {}", i), route).transform().setPosition(corners[i]);
    mover = &engine().createObject("Mover");
    way = mover->addComponent<MyWayPoint>();
    way->path = Handle<GameObject>(route);
    way->minDistance = 0.5f;
  }

  glm::vec3 point(int i) const {
    return route->children()[static_cast<std::size_t>(i)]->transform().position();
  }
  // Runs the first frame (which picks the starting point) without moving.
  void start() {
    way->go = false;
    engine().runFrame();
    way->go = true;
  }
  // Puts the mover on the current point and runs one frame.
  void reach() {
    mover->transform().setPosition(point(way->num));
    engine().runFrame();
  }

  GameObject* route = nullptr;
  GameObject* mover = nullptr;
  MyWayPoint* way = nullptr;
};

TEST_F(WayPointTest, VisitsThePointsInOrderOrInReverse) {
  struct Case {
    bool reverse;
    int start;
    std::vector<int> next;
  };
  const Case cases[] = {{false, 0, {1, 2, 3, 0, 1}}, {true, 3, {2, 1, 0, 3, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reverse);
    way->reverse = c.reverse;
    way->onStart();
    EXPECT_EQ(way->num, c.start);
    for (int expected : c.next) {
      reach();
      EXPECT_EQ(way->num, expected);
    }
  }
}

TEST_F(WayPointTest, RandomChoiceStaysWithinTheWaypointsAndThePath) {
  way->rand = true;
  way->waypoints = {Handle<GameObject>(route), Handle<GameObject>(route)};
  engine().runFrame();
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    reach();
    seen.insert(way->num);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
  EXPECT_FALSE(logContains("waypoints for a path"));

  way->waypoints.assign(9, Handle<GameObject>(route));  // longer than the path: bad data
  seen.clear();
  for (int i = 0; i < 80; ++i) {
    reach();
    seen.insert(way->num);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
  EXPECT_TRUE(logContains("MyWayPoint on \"Mover\": 9 waypoints for a path of 4 points"));
}

TEST_F(WayPointTest, DrivesForwardAndSteersOnlyWhenMove1HasRun) {
  way->speed = 6;
  way->rotateSpeed = 3;
  mover->transform().setPosition({0, 0, 0});  // heading +Z toward point 0
  engine().setFrameTime(0.05f);
  engine().runFrame();
  EXPECT_NEAR(mover->transform().position().z, 0.3f, 1e-5f);
  EXPECT_TRUE(way->check);
  EXPECT_TRUE(logContains("insideMove "));
  EXPECT_EQ(engine().pendingInvokes(*way, "move1"), 1);

  // Aim at point 1 off to the side: the turn waits for move1, then goes a fraction of the way.
  way->num = 1;
  const glm::quat before = mover->transform().rotation();
  engine().runFrame();
  EXPECT_EQ(mover->transform().rotation(), before);
  engine().runFrames(5);  // move1 runs 0.2 s after the first step; the turn comes next frame
  EXPECT_NE(mover->transform().rotation(), before);
}

TEST_F(WayPointTest, ALargeTurnFractionTurnsFullyTowardThePointAndNoFurther) {
  way->speed = 0;
  way->rotateSpeed = 1000;
  mover->transform().setPosition({0, 0, 10});  // point 1 lies straight along +X
  start();
  way->num = 1;
  engine().runFrame();
  EXPECT_GT(glm::dot(mover->transform().forward(), glm::vec3(1, 0, 0)), 0.99999f);
}

TEST_F(WayPointTest, StandsStillWithGoFalse) {
  way->go = false;
  way->speed = 5;
  mover->transform().setPosition({5, 0, 5});
  engine().runFrames(10);
  EXPECT_EQ(mover->transform().position(), glm::vec3(5, 0, 5));
  reach();
  EXPECT_EQ(way->num, 0);
}

TEST_F(WayPointTest, MissingPathOrPointIsLoggedOnceAndSkipped) {
  start();
  way->num = 7;
  way->speed = 5;
  engine().runFrames(5);
  EXPECT_EQ(mover->transform().position(), glm::vec3(0));
  int errors = 0;
  for (const auto& line : logLines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  way->path = {};
  engine().runFrames(5);
  EXPECT_TRUE(logContains("MyWayPoint on \"Mover\": no path"));
}

}  // namespace
}  // namespace sp::test
