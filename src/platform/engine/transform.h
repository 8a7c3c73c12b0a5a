#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <atomic>
#include <cstdint>

namespace sp {

class GameObject;

// Told when the world pose of a watched transform may have changed (its own values, an ancestor's
// or its parent). It is told once until the pose is read again, so a burst of changes costs one
// call.
class TransformWatch {
 public:
  virtual void transformChanged() = 0;

 protected:
  ~TransformWatch() = default;
};

// Euler angles in degrees, applied Z, then X, then Y.
glm::quat quatFromEuler(const glm::vec3& degrees);
// The angles (each in [0, 360)) that quatFromEuler turns back into the same rotation.
glm::vec3 eulerFromQuat(const glm::quat& rotation);
// eulerFromQuat(rotation).y, to the bit, without the other two angles.
float yawFromQuat(const glm::quat& rotation);
// The rotation whose forward axis (+Z) points along `direction`, with `up` as the up reference.
glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up = {0, 1, 0});

// Position, rotation and scale of a scene object, local to its parent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& r) { assignRotation(glm::normalize(r)); }
  void setLocalScale(const glm::vec3& s);
  void setLocalEulerAngles(const glm::vec3& degrees) { assignRotation(quatFromEuler(degrees)); }

  glm::vec3 position() const {
    ensureWorld();
    return worldPosition_;
  }
  glm::quat rotation() const {
    ensureWorld();
    return worldRotation_;
  }
  glm::vec3 lossyScale() const {
    ensureWorld();
    return worldScale_;
  }
  glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  void setPositionAndRotation(const glm::vec3& p, const glm::quat& r);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  glm::mat4 localToWorld() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

  // Turns the forward axis toward a world point, world up as the up reference.
  void lookAt(const glm::vec3& worldPoint, const glm::vec3& up = {0, 1, 0});
  void lookAt(const Transform& target) { lookAt(target.position()); }
  // Moves in world space, or along the object's own axes when `local` is true.
  void translate(const glm::vec3& delta, bool local = false);
  // Turns by Euler angles in degrees, about the object's own axes or the world axes.
  void rotate(const glm::vec3& degrees, bool local = true);
  void rotate(const glm::vec3& axis, float degrees, bool local = true);
  // Turns by a rotation, about the object's own axes or the world axes, as rotate does with the
  // rotation of its angles.
  void turnBy(const glm::quat& turn, bool local = true);
  // Turns about the world axis through a world point.
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }

  // Grows whenever the world pose may have changed since it was last read: its own values, an
  // ancestor's, or a new parent (which bumps the whole subtree).
  std::uint64_t changeCount() const { return changes_; }
  // Grows with every re-parenting anywhere, so that what depends on ancestors can tell when to
  // look again.
  static std::uint64_t hierarchyChanges() {
    return hierarchyChanges_.load(std::memory_order_relaxed);
  }
  // Called by the scene tree after the object got another parent.
  void parentChanged();
  // Called by the scene tree whenever the object's parent link is set, moved or cleared.
  void refreshParent();

  // One watcher per transform (the physics, for objects with colliders or rigid bodies).
  void setWatch(TransformWatch* watch) { watch_ = watch; }
  TransformWatch* watch() const { return watch_; }

 private:
  friend class SceneBuilder;  // gives a rebuilt object the rotation its first build worked out

  void assignRotation(const glm::quat& r);
  // This transform's world pose changed: drop the cached world values here and below.
  void worldChanged();
  // Forgets this transform's world values and tells its watcher.
  void dropWorld();
  void ensureWorld() const {
    if (!worldCached_) computeStale();
  }
  void computeStale() const;
  void computeWorld(const Transform* parent) const;
  // Only a top-level transform can be cached without its matrix.
  void computeRootMatrix() const;
  glm::mat4 localMatrix() const;
  const glm::mat4& worldMatrix() const;
  const glm::mat4& inverseWorldMatrix() const;

  // Laid out by cache line. A scene object's slot starts on a line with its shared counts and
  // its weak self-reference, then this transform: so the first line also holds what a read of the
  // world pose touches, and the next one what a write touches (the parent, the local values, the
  // change count). World values are computed on first read after a change. A cached transform
  // always has cached ancestors, so a stale one has stale descendants and dropping can stop at a
  // stale node.
  mutable bool worldCached_ = false;
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable glm::vec3 worldPosition_{0.0f};
  Transform* parent_ = nullptr;  // the parent object's transform, kept by refreshParent
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localPosition_{0.0f};
  glm::vec3 localScale_{1.0f};
  // worldCached_ again, beside the local values, so that a change to a transform nobody has read
  // since (a rifle snapped every step, say) stays within this line.
  mutable bool worldCachedForWrites_ = false;
  mutable bool matrixCached_ = false;
  mutable bool inverseCached_ = false;
  std::uint64_t changes_ = 0;
  // Each matrix fills a line of its own: placing a child by world position reads the parent's
  // inverse, one line.
  mutable glm::mat4 inverseWorld_{1.0f};
  mutable glm::mat4 world_{1.0f};
  GameObject* owner_;
  TransformWatch* watch_ = nullptr;
  mutable glm::vec3 worldScale_{1.0f};
  static inline std::atomic<std::uint64_t> hierarchyChanges_{0};
};

}  // namespace sp
