#include "platform/physics/nearest_ray.h"

#include <LinearMath/btAabbUtil2.h>

#include <utility>
#include <vector>

namespace sp {
namespace {

// A node still to visit, with the distance at which the ray enters its box.
struct Pending {
  const btDbvtNode* node;
  btScalar entry;
};

struct Ray {
  btVector3 from;
  btVector3 inverseDirection;
  unsigned int signs[3];
  btScalar length;

  // The distance at which the ray enters the node's box within `reach`, or false.
  bool enters(const btDbvtNode& node, btScalar reach, btScalar& entry) const {
    const btVector3 bounds[2] = {node.volume.Mins(), node.volume.Maxs()};
    return btRayAabb2(from, inverseDirection, signs, bounds, entry, 0, reach);
  }
};

}  // namespace

void castNearestRay(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& callback) {
  const btVector3 span = to - from;
  const btScalar length = span.length();
  if (!(length > 0)) return;
  Ray ray{from, {}, {}, length};
  const btVector3 direction = span / length;
  for (int i = 0; i < 3; ++i) {
    ray.inverseDirection[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
    ray.signs[i] = ray.inverseDirection[i] < 0;
  }
  btTransform fromPose, toPose;
  fromPose.setIdentity();
  fromPose.setOrigin(from);
  toPose.setIdentity();
  toPose.setOrigin(to);

  // A hit lies inside its object's box, so a box entered beyond the nearest hit holds no nearer
  // one. The slack covers rounding between the box test and the narrow phase.
  const btScalar slack = length * btScalar(1e-4);
  auto reach = [&] { return callback.m_closestHitFraction * length + slack; };

  thread_local std::vector<Pending> stack;
  stack.clear();
  for (const btDbvt& tree : broadphase.m_sets) {
    btScalar entry = 0;
    if (tree.m_root && ray.enters(*tree.m_root, reach(), entry))
      stack.push_back({tree.m_root, entry});
  }
  while (!stack.empty()) {
    const Pending next = stack.back();
    stack.pop_back();
    if (next.entry > reach()) continue;
    const btDbvtNode* node = next.node;
    if (node->isinternal()) {
      Pending children[2];
      int count = 0;
      for (const btDbvtNode* child : node->childs) {
        btScalar entry = 0;
        if (ray.enters(*child, reach(), entry)) children[count++] = {child, entry};
      }
      // The nearer child goes on top, so that it is visited first.
      if (count == 2 && children[0].entry < children[1].entry) std::swap(children[0], children[1]);
      for (int i = 0; i < count; ++i) stack.push_back(children[i]);
      continue;
    }
    if (callback.m_closestHitFraction == 0) return;
    const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!callback.needsCollision(object->getBroadphaseHandle())) continue;
    btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                    object->getWorldTransform(), callback);
  }
}

}  // namespace sp
