#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace sp {

class GameObject;

// Euler angles in degrees, applied Z, then X, then Y.
glm::quat quatFromEuler(const glm::vec3& degrees);
// The angles (each in [0, 360)) that quatFromEuler turns back into the same rotation.
glm::vec3 eulerFromQuat(const glm::quat& rotation);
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
  void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void setLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); }
  void setLocalScale(const glm::vec3& s) { localScale_ = s; }
  void setLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = quatFromEuler(degrees); }

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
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
  // Turns about the world axis through a world point.
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

 private:
  GameObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
};

}  // namespace sp
