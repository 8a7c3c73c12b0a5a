#include "platform/physics/nearest_ray.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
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

  // The distance at which the ray enters the node's box within `reach`, or false.
  bool enters(const btDbvtNode& node, btScalar reach, btScalar& entry) const {
    const btVector3 bounds[2] = {node.volume.Mins(), node.volume.Maxs()};
    return btRayAabb2(from, inverseDirection, signs, bounds, entry, 0, reach);
  }
};

// How far inside a shape a point must lie to count as inside: rounding in the narrow phase grows
// with the distance from the world's origin.
btScalar insideDepth(const btVector3& point) {
  const btScalar reach = std::max({std::abs(point.x()), std::abs(point.y()), std::abs(point.z())});
  return btScalar(1e-3) + reach * btScalar(1e-5);
}

// Whether `point` lies at least `depth` inside the convex shape at `pose`. False for every shape
// it cannot tell about.
bool deepInside(const btCollisionShape& shape, const btTransform& pose, const btVector3& point,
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
      const btScalar inner = static_cast<const btSphereShape&>(shape).getRadius() - depth;
      return inner > 0 && local.length2() < inner * inner;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const int axis = capsule.getUpAxis();
      const btScalar inner = capsule.getRadius() - depth;
      btVector3 offset = local;
      const btScalar half = capsule.getHalfHeight();
      offset[axis] -= std::clamp(local[axis], -half, half);
      return inner > 0 && offset.length2() < inner * inner;
    }
    default:
      return false;
  }
}

// Whether the narrow phase can have nothing to report for a ray from `from`: a shape with nothing
// to hit, or one the ray starts well inside of (a ray cast from inside a convex shape does not
// meet it). A compound counts when that holds for every part.
bool reportsNothing(const btCollisionObject& object, const btVector3& from) {
  const btCollisionShape& shape = *object.getCollisionShape();
  const btTransform& pose = object.getWorldTransform();
  const int type = shape.getShapeType();
  if (type == EMPTY_SHAPE_PROXYTYPE) return true;
  const btScalar depth = insideDepth(from);
  if (type != COMPOUND_SHAPE_PROXYTYPE) return deepInside(shape, pose, from, depth);
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    if (!deepInside(*compound.getChildShape(i), pose * compound.getChildTransform(i), from, depth))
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
