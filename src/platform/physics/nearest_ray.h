#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "platform/physics/volume_pair_cache.h"

namespace sp {

// A closest-hit ray cast over the broadphase's trees that visits the nearer child of each node
// first and skips every node that starts beyond the nearest hit found so far. It finds what
// btCollisionWorld::rayTest finds, with the same narrow-phase tests, but in a crowded world a
// ray stops looking once it has hit something instead of testing everything along its length.
// Objects the narrow phase would report nothing for (the ray starts well inside them, or they
// have no shape) are passed over without running it. Over a VolumeAwareBroadphase this meets
// solids alone.
void castNearestRay(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& callback);
// The same over the solids and the trigger volumes.
void castNearestRayThroughVolumes(const VolumeAwareBroadphase& broadphase, const btVector3& from,
                                  const btVector3& to,
                                  btCollisionWorld::RayResultCallback& callback);

}  // namespace sp
