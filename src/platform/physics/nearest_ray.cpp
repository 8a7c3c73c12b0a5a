#include "platform/physics/nearest_ray.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/physics/shape_overlap.h"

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

  // The distance at which the ray enters the node's box within `reach`, or false.
  bool enters(const btDbvtNode& node, btScalar reach, btScalar& entry) const {
    const btVector3 bounds[2] = {node.volume.Mins(), node.volume.Maxs()};
    return btRayAabb2(from, inverseDirection, signs, bounds, entry, 0, reach);
  }
};

// Whether the narrow phase can have nothing to report for a ray from `from`: a shape with nothing
// to hit, or one the ray starts well inside of (a ray cast from inside a convex shape does not
// meet it). A compound counts when that holds for every part.
bool reportsNothing(const btCollisionObject& object, const btVector3& from) {
  const btCollisionShape& shape = *object.getCollisionShape();
  const btTransform& pose = object.getWorldTransform();
  const int type = shape.getShapeType();
  if (type == EMPTY_SHAPE_PROXYTYPE) return true;
  const btScalar depth = insideDepth(from);
  if (type != COMPOUND_SHAPE_PROXYTYPE) return pointDeepInside(shape, pose, from, depth);
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    if (!pointDeepInside(*compound.getChildShape(i), pose * compound.getChildTransform(i), from,
                         depth))
      return false;
  return true;
}

// The trees' roots, in the order their subtrees go on the stack.
void castNearestRay(std::initializer_list<const btDbvtNode*> roots, const btVector3& from,
                    const btVector3& to, btCollisionWorld::RayResultCallback& callback);

}  // namespace

void castNearestRay(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& callback) {
  castNearestRay({broadphase.m_sets[1].m_root, broadphase.m_sets[0].m_root}, from, to, callback);
}

void castNearestRayThroughVolumes(const VolumeAwareBroadphase& broadphase, const btVector3& from,
                                  const btVector3& to,
                                  btCollisionWorld::RayResultCallback& callback) {
  castNearestRay(
      {broadphase.volumes().m_root, broadphase.m_sets[1].m_root, broadphase.m_sets[0].m_root}, from,
      to, callback);
}

namespace {

void castNearestRay(std::initializer_list<const btDbvtNode*> roots, const btVector3& from,
                    const btVector3& to, btCollisionWorld::RayResultCallback& callback) {
  const btVector3 span = to - from;
  const btScalar length = span.length();
  if (!(length > 0)) return;
  Ray ray{from, {}, {}};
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
  btScalar reach = callback.m_closestHitFraction * length + slack;

  thread_local std::vector<Pending> stack;
  stack.clear();
  auto visit = [&](const btDbvtNode* node) {
    btScalar entry = 0;
    if (node && ray.enters(*node, reach, entry)) stack.push_back({node, entry});
  };
  for (const btDbvtNode* root : roots) visit(root);
  while (!stack.empty()) {
    const Pending next = stack.back();
    stack.pop_back();
    if (next.entry > reach) continue;
    const btDbvtNode* node = next.node;
    if (node->isinternal()) {
      Pending near{node->childs[0], 0}, far{node->childs[1], 0};
      const bool nearIn = ray.enters(*near.node, reach, near.entry);
      const bool farIn = ray.enters(*far.node, reach, far.entry);
      if (nearIn && farIn) {
        // The nearer child goes on top, so that it is visited first.
        if (far.entry < near.entry) std::swap(near, far);
        stack.push_back(far);
        stack.push_back(near);
      } else if (nearIn) {
        stack.push_back(near);
      } else if (farIn) {
        stack.push_back(far);
      }
      continue;
    }
    auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
    if (!callback.needsCollision(proxy)) continue;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (reportsNothing(*object, from)) continue;
    btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                    object->getWorldTransform(), callback);
    if (callback.m_closestHitFraction == 0) return;
    reach = callback.m_closestHitFraction * length + slack;
  }
}

}  // namespace
}  // namespace sp
