/*
 * Moves, scales and reparents ancestors between reads of a child's world pose, so a cached value
 * that missed a change shows up as a wrong coordinate. Where a watch is counted, the reads in
 * between decide the count, so reordering reads and writes changes the expected numbers. The last
 * test holds a yaw-only conversion to the result of the full Euler one.
 */
#include <gtest/gtest.h>

#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

struct CountingWatch : TransformWatch {
  int calls = 0;
  void transformChanged() override { ++calls; }
};

class TransformCacheTest : public EngineTest {};

TEST_F(TransformCacheTest, WorldPoseFollowsAncestorsAndNewParents) {
  GameObject& a = engine().createObject("A");
  GameObject& b = engine().createObject("B", &a);
  GameObject& c = engine().createObject("C", &b);
  GameObject& d = engine().createObject("D");
  b.transform().setLocalPosition({1, 0, 0});
  c.transform().setLocalPosition({0, 1, 0});
  d.transform().setPosition({0, 0, 10});
  EXPECT_EQ(c.transform().position(), glm::vec3(1, 1, 0));

  a.transform().setPosition({5, 0, 0});
  EXPECT_EQ(c.transform().position(), glm::vec3(6, 1, 0));
  // A's scale doubles the offsets below it but not its own position: x is 5 + 2 * 1 = 7, y is 2 *
  // 1 = 2.
  a.transform().setLocalScale(glm::vec3(2));
  EXPECT_EQ(c.transform().position(), glm::vec3(7, 2, 0));
  EXPECT_EQ(c.transform().lossyScale(), glm::vec3(2));

  const auto before = c.transform().changeCount();
  b.setParent(&d, false);  // local values kept: the subtree moves with its new parent
  EXPECT_GT(c.transform().changeCount(), before);
  // D is unscaled, so the doubling from A is gone: (0, 0, 10) + (1, 0, 0) + (0, 1, 0).
  EXPECT_EQ(c.transform().position(), glm::vec3(1, 1, 10));
  EXPECT_EQ(c.transform().inverseTransformPoint({1, 1, 10}), glm::vec3(0));
}

TEST_F(TransformCacheTest, AWatchHearsOnceUntilThePoseIsReadAgain) {
  GameObject& root = engine().createObject("Root");
  GameObject& leaf = engine().createObject("Leaf", &root);
  CountingWatch watch;
  leaf.transform().setWatch(&watch);
  // This read arms the watch: of the two moves that follow, only the first is reported.
  leaf.transform().position();

  root.transform().setPosition({1, 0, 0});
  root.transform().setPosition({2, 0, 0});
  EXPECT_EQ(watch.calls, 1);
  leaf.transform().rotation();
  root.transform().setPosition({2, 0, 0});  // no change, nothing to tell
  EXPECT_EQ(watch.calls, 1);
  root.transform().rotate({0, 90, 0});
  EXPECT_EQ(watch.calls, 2);
  // The watch is a local and dies before the fixture's engine, so the leaf must let go of the
  // pointer first.
  leaf.transform().setWatch(nullptr);
}

// A top-level object keeps its pose without its matrix until something asks for the matrix: each
// ask must see the latest pose, and a child placed under it must too.
TEST_F(TransformCacheTest, ATopLevelMatrixFollowsItsLatestPose) {
  GameObject& root = engine().createObject("Root");
  root.transform().setPosition({3, 0, 0});
  EXPECT_EQ(root.transform().position(), glm::vec3(3, 0, 0));
  EXPECT_EQ(root.transform().transformPoint({1, 0, 0}), glm::vec3(4, 0, 0));
  root.transform().setEulerAngles({0, 90, 0});
  const glm::vec3 turned = root.transform().transformPoint({0, 0, 1});
  EXPECT_NEAR(glm::distance(turned, glm::vec3(4, 0, 0)), 0, 1e-5f);
  // The 90 degree yaw stays in force, so the child's local (0, 0, 2) turns into (2, 0, 0) and
  // lands at (2, 0, 5).
  root.transform().setPosition({0, 0, 5});
  GameObject& child = engine().createObject("Child", &root);
  child.transform().setLocalPosition({0, 0, 2});
  EXPECT_NEAR(glm::distance(child.transform().position(), glm::vec3(2, 0, 5)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(root.transform().inverseTransformPoint({2, 0, 5}), glm::vec3(0, 0, 2)),
              0, 1e-5f);
}

TEST(EulerAngles, TheYawAloneIsTheYawOfAllThree) {
  const glm::vec3 table[] = {{0, 0, 0},     {0, 90, 0},    {10, 200, -30},  {90, 45, 0},
                             {-90, 30, 10}, {89.9f, 1, 2}, {180, 270, 180}, {0, -0.0f, 0}};
  for (const glm::vec3& degrees : table) {
    const glm::quat rotation = quatFromEuler(degrees);
    // Exact equality, with no tolerance: both functions must round alike, even at pitches of 90
    // and -90, where yaw and roll are not separable.
    EXPECT_EQ(yawFromQuat(rotation), eulerFromQuat(rotation).y)
        << degrees.x << " " << degrees.y << " " << degrees.z;
  }
}

}  // namespace
}  // namespace sp::test
