/*
 * Decides whether two Bullet collision shapes, each at its own world pose, overlap, with touching
 * counted as overlap. Pairs of boxes and spheres go to closed-form tests. Other convex pairs pass
 * through cheap answers first: a quick yes when one origin lies well inside the other shape, a
 * quick no when a separating direction is easily found, and Bullet's GJK/EPA for what remains. The
 * quick answers keep a margin that grows with the coordinates, so close cases fall through to the
 * slower test. Nothing is kept between calls.
 */
#include "platform/physics/shape_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

namespace sp {
namespace {

// Slack for edge-on-edge axes whose cross product is nearly zero.
constexpr btScalar kParallelSlack = 1e-6f;

// Compares squared lengths, which spares the square root; spheres that just touch count as
// overlapping.
bool sphereSphere(btScalar ra, const btVector3& ca, btScalar rb, const btVector3& cb) {
  const btScalar reach = ra + rb;
  return (cb - ca).length2() <= reach * reach;
}

bool sphereBox(btScalar radius, const btVector3& centre, const btVector3& half,
               const btTransform& box) {
  // In the box's own frame the nearest point of the box is a clamp per axis. A centre inside the
  // box is its own nearest point, so the distance is zero and the answer is true.
  const btVector3 local = box.invXform(centre);
  btVector3 nearest = local;
  for (int i = 0; i < 3; ++i) nearest[i] = std::clamp(local[i], -half[i], half[i]);
  return (local - nearest).length2() <= radius * radius;
}

// Relative room that keeps the quick answers below clear of rounding and of the slack.
constexpr btScalar kClearly = 1e-4f;

// Separating-axis test of two oriented boxes: the three face normals of each, then the nine
// edge-by-edge axes. Boxes whose inner spheres overlap, or whose centres lie apart along one of
// A's axes by more than A's reach there and B's outer radius, are answered without the axes.
bool boxBox(const btVector3& ha, const btTransform& a, const btVector3& hb, const btTransform& b) {
  const btMatrix3x3& ra = a.getBasis();
  const btMatrix3x3& rb = b.getBasis();
  const btVector3 d = b.getOrigin() - a.getOrigin();
  // t: B's centre in A's frame.
  const btScalar t[3] = {d.dot(ra.getColumn(0)), d.dot(ra.getColumn(1)), d.dot(ra.getColumn(2))};
  // The half diagonal of B bounds its reach in any direction, so this rejection holds whatever B's
  // rotation.
  const btScalar outerB = hb.length() * (1 + kClearly);
  for (int i = 0; i < 3; ++i)
    if (std::abs(t[i]) > ha[i] + outerB) return false;
  // Each box contains a sphere as wide as its smallest half extent. Two unit half-extent boxes 1.9
  // apart give 3.61 < 4 and overlap at once; at 2.5 apart neither shortcut settles it, and the
  // first face axis does, with 2.5 > about 2.
  const btScalar inner = ha[ha.minAxis()] + hb[hb.minAxis()];
  if (d.length2() < inner * inner * (1 - kClearly)) return true;
  // r[i][j]: axis i of A against axis j of B.
  btScalar r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
      // The slack only lengthens the reaches below. For parallel edges the cross product vanishes
      // and both sides of the edge test are near zero, where rounding alone could otherwise report
      // a separation.
      absR[i][j] = std::abs(r[i][j]) + kParallelSlack;
    }
  for (int i = 0; i < 3; ++i) {
    const btScalar reach = ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::abs(t[i]) > reach) return false;
  }
  // Column j of r is B's axis j seen from A, so the sum projects the centre offset onto that axis.
  for (int j = 0; j < 3; ++j) {
    const btScalar reach = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > reach) return false;
  }
  constexpr int kNext[3] = {1, 2, 0}, kAfterNext[3] = {2, 0, 1};
  // The axis is the cross product of A's edge i and B's edge j. It is not normalised: both sides
  // of the comparison scale with its length, so the result is the same.
  for (int i = 0; i < 3; ++i) {
    const int i1 = kNext[i], i2 = kAfterNext[i];
    for (int j = 0; j < 3; ++j) {
      const int j1 = kNext[j], j2 = kAfterNext[j];
      const btScalar reach =
          ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j] + hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reach) return false;
    }
  }
  return true;
}

// Collects what the GJK detector reports. The value passed as depth is a signed distance, negative
// when the shapes penetrate, so the smallest is the deepest; found stays false when nothing is
// reported.
struct Deepest : btDiscreteCollisionDetectorInterface::Result {
  bool found = false;
  btScalar distance = BT_LARGE_FLOAT;
  void setShapeIdentifiersA(int, int) override {}
  void setShapeIdentifiersB(int, int) override {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    found = true;
    distance = std::min(distance, depth);
  }
};

// How far `shape` at `pose` reaches along the unit world direction `along`, from its origin.
btScalar reach(const btConvexShape& shape, const btTransform& pose, const btVector3& along) {
  // A vector times the basis applies its transpose, which turns the world direction into the
  // shape's frame.
  const btVector3 local = shape.localGetSupportingVertex(along * pose.getBasis());
  return (pose.getBasis() * local).dot(along);
}

// Whether the two shapes lie plainly apart along the line between their origins or, for a box,
// along one of its face normals: room to spare beyond what either reaches there.
bool plainlyApart(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                  const btTransform& poseB) {
  const btVector3 d = poseB.getOrigin() - poseA.getOrigin();
  const btScalar distance = d.length();
  // With A at the world origin and B 10 away, room is 0.001 + 0.01 = 0.011. Being above zero, it
  // also keeps the division below from running on coincident origins.
  const btScalar room = insideDepth(poseA.getOrigin()) + distance * btScalar(1e-3);
  // Tries both signs of the axis, since B may lie on either side of A along a face normal.
  auto apartAlong = [&](const btVector3& n) {
    const btScalar gap = d.dot(n);
    return gap - reach(a, poseA, n) - reach(b, poseB, -n) > room ||
           -gap - reach(a, poseA, -n) - reach(b, poseB, n) > room;
  };
  if (distance > room && apartAlong(d / distance)) return true;
  for (const auto* side : {&poseA, &poseB}) {
    const btConvexShape& shape = side == &poseA ? a : b;
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) continue;
    for (int i = 0; i < 3; ++i)
      if (apartAlong(side->getBasis().getColumn(i))) return true;
  }
  // Not proof of overlap, only that these few axes did not settle it.
  return false;
}

bool convexConvex(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                  const btTransform& poseB) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector gjk(&a, &b, &simplex, &depth);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = poseA;
  input.m_transformB = poseB;
  Deepest result;
  gjk.getClosestPoints(input, result, nullptr);
  return result.found && result.distance <= 0;
}

}  // namespace

bool shapesOverlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                   const btTransform& poseB) {
  const int ta = a.getShapeType(), tb = b.getShapeType();
  if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE)
    return boxBox(static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), poseA,
                  static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin(), poseB);
  if (ta == SPHERE_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE)
    return sphereSphere(static_cast<const btSphereShape&>(a).getRadius(), poseA.getOrigin(),
                        static_cast<const btSphereShape&>(b).getRadius(), poseB.getOrigin());
  if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE)
    return sphereBox(static_cast<const btSphereShape&>(a).getRadius(), poseA.getOrigin(),
                     static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin(), poseB);
  if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE)
    return sphereBox(static_cast<const btSphereShape&>(b).getRadius(), poseB.getOrigin(),
                     static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), poseA);
  // The casts below rely on this check. A compound is not convex either, so its parts have to be
  // tested one by one.
  if (!a.isConvex() || !b.isConvex()) return false;  // an empty shape touches nothing
  const auto& ca = static_cast<const btConvexShape&>(a);
  const auto& cb = static_cast<const btConvexShape&>(b);
  // One's origin plainly inside the other: they overlap.
  if (pointDeepInside(a, poseA, poseB.getOrigin(), insideDepth(poseB.getOrigin())) ||
      pointDeepInside(b, poseB, poseA.getOrigin(), insideDepth(poseA.getOrigin())))
    return true;
  if (plainlyApart(ca, poseA, cb, poseB)) return false;
  return convexConvex(ca, poseA, cb, poseB);
}

// The margin grows with the largest coordinate because floats get coarser away from the origin:
// (100, 0, -20) gives 0.001 + 0.001 = 0.002.
btScalar insideDepth(const btVector3& point) {
  const btScalar reach = std::max({std::abs(point.x()), std::abs(point.y()), std::abs(point.z())});
  return btScalar(1e-3) + reach * btScalar(1e-5);
}

bool pointDeepInside(const btCollisionShape& shape, const btTransform& pose, const btVector3& point,
                     btScalar depth) {
  const btVector3 local = pose.invXform(point);
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      for (int i = 0; i < 3; ++i)
        if (!(std::abs(local[i]) < half[i] - depth)) return false;
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      // The sign is checked before squaring, or a radius smaller than the depth would pass as a
      // positive one.
      const btScalar inner = static_cast<const btSphereShape&>(shape).getRadius() - depth;
      return inner > 0 && local.length2() < inner * inner;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const int axis = capsule.getUpAxis();
      const btScalar inner = capsule.getRadius() - depth;
      btVector3 offset = local;
      const btScalar half = capsule.getHalfHeight();
      // Leaves the offset from the nearest point of the capsule's inner segment. With radius 0.5,
      // half height 1 along y and local point (0.3, 1.2, 0), the offset is (0.3, 0.2, 0): 0.13 is
      // below about 0.249 at depth 0.001, so inside.
      offset[axis] -= std::clamp(local[axis], -half, half);
      return inner > 0 && offset.length2() < inner * inner;
    }
    default:
      // For other shapes false means undecided, and shapesOverlap goes on to its slower tests.
      return false;
  }
}

}  // namespace sp
