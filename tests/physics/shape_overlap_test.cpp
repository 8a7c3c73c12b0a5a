#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "platform/physics/shape_overlap.h"

namespace sp::test {
namespace {

constexpr btScalar kQuarterTurn = SIMD_HALF_PI / 2;

// Box against box, near the edge of touching: deep inside each other, apart along a face, by a
// turned corner, and a thin rod against a cube.
TEST(ShapeOverlapTest, BoxesMeetExactlyWhereTheirShapesDo) {
  struct Case {
    const char* name;
    btVector3 halfA, halfB;
    btVector3 at;        // B's centre, A at the origin
    btScalar turnB = 0;  // B's turn about the vertical axis, in radians
    bool overlap;
  };
  const btVector3 unit(0.5f, 0.5f, 0.5f);
  const Case cases[] = {
      {"deep inside", unit, unit, {0.3f, 0.2f, 0}, 0, true},
      {"faces just overlapping", unit, unit, {0.99f, 0, 0}, 0, true},
      {"faces just apart", unit, unit, {1.01f, 0, 0}, 0, false},
      {"edges just overlapping", unit, unit, {0.99f, 0.99f, 0}, 0, true},
      {"beside an edge", unit, unit, {1.01f, 0.99f, 0}, 0, false},
      {"turned corner reaching in", unit, unit, {1.2f, 0, 0}, kQuarterTurn, true},
      {"turned corner short of it", unit, unit, {1.215f, 0, 0}, kQuarterTurn, false},
      {"far apart", unit, unit, {5, 0, 0}, 0.3f, false},
      {"rod end in a cube", {2, 0.1f, 0.1f}, unit, {2.4f, 0, 0}, 0, true},
      {"rod end short of a cube", {2, 0.1f, 0.1f}, unit, {2.6f, 0, 0}, 0, false},
      {"rod along a turned cube", {2, 0.1f, 0.1f}, unit, {0, 0.65f, 0}, kQuarterTurn, false},
  };
  for (const auto& c : cases) {
    const btBoxShape a(c.halfA), b(c.halfB);
    btTransform poseA = btTransform::getIdentity();
    const btTransform poseB(btQuaternion(btVector3(0, 1, 0), c.turnB), c.at);
    EXPECT_EQ(shapesOverlap(a, poseA, b, poseB), c.overlap) << c.name;
    EXPECT_EQ(shapesOverlap(b, poseB, a, poseA), c.overlap) << c.name << ", the other way round";
  }
}

}  // namespace
}  // namespace sp::test
