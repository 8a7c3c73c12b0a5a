#pragma once

#include <btBulletDynamicsCommon.h>

namespace sp {

// Whether two convex shapes placed in the world touch or overlap. Boxes and spheres are decided
// directly; any other pair goes through Bullet's GJK with penetration depth.
bool shapesOverlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                   const btTransform& poseB);

}  // namespace sp
