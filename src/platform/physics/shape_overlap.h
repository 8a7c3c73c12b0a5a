#pragma once

#include <btBulletDynamicsCommon.h>

namespace sp {

// Whether two convex shapes placed in the world touch or overlap. Boxes and spheres are decided
// directly; any other pair goes through Bullet's GJK with penetration depth unless it is plainly
// apart or plainly overlapping.
bool shapesOverlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                   const btTransform& poseB);

// How far inside a shape a point must lie to count as plainly inside: rounding in the narrow
// phase grows with the distance from the world's origin.
btScalar insideDepth(const btVector3& point);
// Whether `point` lies at least `depth` inside the box, sphere or capsule at `pose`. False for
// every other shape.
bool pointDeepInside(const btCollisionShape& shape, const btTransform& pose, const btVector3& point,
                     btScalar depth);

}  // namespace sp
