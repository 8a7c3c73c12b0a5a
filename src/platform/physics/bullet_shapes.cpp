/*
 * Turns colliders and transforms into the shapes and poses Bullet works with. shapeKindOf picks a
 * kind, keyOf collects the sizes and scale that matter for it, and makeShape builds from that key
 * alone, so comparing two keys is enough to tell whether a shape must be rebuilt.
 */
#include "platform/physics/bullet_shapes.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/transform.h"
#include "platform/physics/collider.h"

namespace sp {
namespace {
constexpr float kPoseTolerance = 1e-5f;
constexpr float kMinExtent = 1e-4f;

// Makes a length usable for a shape: -2 becomes 2, while 0, NaN and infinity become kMinExtent.
float positive(float v) {
  return std::isfinite(v) ? std::max(std::abs(v), kMinExtent) : kMinExtent;
}

}  // namespace

btTransform poseOf(const Transform& t) {
  return btTransform(toBt(glm::normalize(t.rotation())), toBt(t.position()));
}

bool samePose(const btTransform& a, const btTransform& b) {
  const btVector3 d = a.getOrigin() - b.getOrigin();
  if (d.length2() > kPoseTolerance * kPoseTolerance) return false;
  const btQuaternion qa = a.getRotation(), qb = b.getRotation();
  // q and -q are the same rotation, hence the inner abs. The dot product is the cosine of half the
  // angle between them, so turns below roughly half a degree count as equal.
  return std::abs(std::abs(qa.dot(qb)) - 1.0f) <= kPoseTolerance;
}

bool samePose(const btTransform& a, const btTransform& b, std::optional<btQuaternion>& bRotation) {
  const btVector3 d = a.getOrigin() - b.getOrigin();
  if (d.length2() > kPoseTolerance * kPoseTolerance) return false;
  // Filled only once the positions agree, so a call that fails on distance leaves it empty.
  if (!bRotation) bRotation = b.getRotation();
  return std::abs(std::abs(a.getRotation().dot(*bRotation)) - 1.0f) <= kPoseTolerance;
}

int shapeKindOf(const Collider& c) {
  if (dynamic_cast<const BoxCollider*>(&c)) return 0;
  if (dynamic_cast<const SphereCollider*>(&c)) return 1;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return 2;
  return -1;
}

// The casts are unchecked: `kind` must come from shapeKindOf for this same collider.
ShapeKey settingsOf(const Collider& c, int kind) {
  ShapeKey key;
  key.kind = kind;
  switch (kind) {
    case 0:
      key.dims = static_cast<const BoxCollider&>(c).size;
      break;
    case 1:
      key.dims = {static_cast<const SphereCollider&>(c).radius, 0, 0};
      break;
    case 2: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      key.dims = {capsule.radius, capsule.height, 0};
      // makeShape indexes the scale with this value, so it has to stay within 0..2.
      key.axis = std::clamp(static_cast<int>(capsule.direction), 0, 2);
      break;
    }
    default:
      break;
  }
  return key;
}

ShapeKey keyOf(const Collider& c, int kind, const glm::vec3& worldScale) {
  ShapeKey key = settingsOf(c, kind);
  key.scale = glm::abs(worldScale);
  return key;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& key) {
  const glm::vec3 s = key.scale;
  switch (key.kind) {
    case 0: {
      const glm::vec3 half = key.dims * s * 0.5f;
      return std::make_unique<btBoxShape>(
          btVector3(positive(half.x), positive(half.y), positive(half.z)));
    }
    case 1:
      // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 2, 3) gives
      // 1.5.
      return std::make_unique<btSphereShape>(positive(key.dims.x * std::max({s.x, s.y, s.z})));
    case 2: {
      const int a = key.axis;
      const float along = s[a];
      const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
      const float radius = positive(key.dims.x * across);
      // Bullet wants the length between the cap centres. Radius 0.5 and height 2 at scale 1 give 2
      // - 1 = 1; a height below the diameter gives 0, which is a sphere.
      const float cylinder = std::max(0.0f, positive(key.dims.y * along) - 2 * radius);
      if (a == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (a == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    default:
      return std::make_unique<btEmptyShape>();
  }
}

}  // namespace sp
