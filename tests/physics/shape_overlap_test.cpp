#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <functional>
#include <memory>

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

// Capsules against boxes and spheres, near the edge of touching: side on, end on, lying down and
// above a box's corner, so that the quick answers and the full test both have their say.
TEST(ShapeOverlapTest, CapsulesMeetExactlyWhereTheirShapesDo) {
  using Make = std::function<std::unique_ptr<btCollisionShape>()>;
  const Make box = [] { return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)); };
  const Make sphere = [] { return std::make_unique<btSphereShape>(0.5f); };
  // Upright: 2 tall, 0.5 round; lying: along x, 2.5 long, 0.25 round.
  const Make upright = [] { return std::make_unique<btCapsuleShape>(0.5f, 1); };
  const Make lying = [] { return std::make_unique<btCapsuleShapeX>(0.25f, 2); };
  struct Case {
    const char* name;
    Make a, b;
    btVector3 at;  // B's centre, A at the origin
    bool overlap;
  };
  const Case cases[] = {
      {"capsule foot in a box", box, upright, {0, 1.4f, 0}, true},
      {"capsule foot above a box", box, upright, {0, 1.6f, 0}, false},
      {"capsule through a box", box, upright, {0, 0.5f, 0}, true},
      {"lying capsule's end in a box", box, lying, {1.6f, 0, 0}, true},
      {"lying capsule's end short of a box", box, lying, {1.8f, 0, 0}, false},
      {"lying capsule over a box's edge", box, lying, {1, 0.8f, 0}, false},
      {"sphere at a capsule's side", sphere, upright, {0.9f, 0.5f, 0}, true},
      {"sphere beside a capsule", sphere, upright, {1.1f, 0.5f, 0}, false},
      {"sphere at a capsule's end", upright, sphere, {0, 1.45f, 0}, true},
      {"sphere above a capsule's end", upright, sphere, {0, 1.55f, 0}, false},
  };
  for (const auto& c : cases) {
    const auto a = c.a(), b = c.b();
    const btTransform poseA = btTransform::getIdentity();
    const btTransform poseB(btQuaternion::getIdentity(), c.at);
    EXPECT_EQ(shapesOverlap(*a, poseA, *b, poseB), c.overlap) << c.name;
    EXPECT_EQ(shapesOverlap(*b, poseB, *a, poseA), c.overlap) << c.name << ", the other way round";
  }
}

}  // namespace
}  // namespace sp::test
