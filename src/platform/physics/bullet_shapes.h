#pragma once

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>

namespace sp {

class Collider;
class Transform;

inline btVector3 toBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// An object's world position and rotation (scale goes into the shapes).
btTransform poseOf(const Transform& t);
// Equal within a small tolerance, so that round trips through the scene tree read as unchanged.
bool samePose(const btTransform& a, const btTransform& b);
// The same test, with the rotation of `b` worked out at most once while `b` stays as it is: the
// caller keeps `bRotation` and empties it whenever it gives `b` another value.
bool samePose(const btTransform& a, const btTransform& b, std::optional<btQuaternion>& bRotation);

// What a collider's shape is made from; a change rebuilds it.
struct ShapeKey {
  int kind = -1;  // 0 box, 1 sphere, 2 capsule
  glm::vec3 dims{0.0f};
  glm::vec3 scale{1.0f};
  int axis = 1;
  bool operator==(const ShapeKey&) const = default;
};

// The shape kind of a collider (-1 for none); it never changes, so it is looked up once.
int shapeKindOf(const Collider& c);
// The sizes of a collider of that kind as they are now, scale left at 1.
ShapeKey settingsOf(const Collider& c, int kind);
// The same, scaled by the object's world scale (as the transform gives it).
ShapeKey keyOf(const Collider& c, int kind, const glm::vec3& worldScale);
// The Bullet shape of a collider, its sizes scaled by the object's world scale (never zero).
std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& key);

}  // namespace sp
