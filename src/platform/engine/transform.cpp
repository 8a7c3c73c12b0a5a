/*
 * Keeps object poses in a parent-child tree, storing local values and working out world values
 * only when they are read. Setters store a local value and call worldChanged, which marks the
 * transform and its cached descendants stale; a later read goes through ensureWorld to
 * computeStale, which fills in stale ancestors from the top down. World-space setters first
 * convert their argument into the parent's space. The free functions convert between quaternions
 * and Euler angles and build facing rotations.
 */
#include "platform/engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/engine/game_object.h"

namespace sp {
namespace {

// A stack that keeps its first kInline entries in place and only asks the heap for more: the walks
// below rarely hold more than a few transforms.
template <class T>
class SmallStack {
 public:
  bool empty() const { return size_ == 0; }
  void push(T value) {
    if (size_ < kInline)
      inline_[size_] = value;
    else
      spilled_.push_back(value);
    ++size_;
  }
  // The stack must not be empty. After the decrement size_ is the index of the top entry: with 33
  // entries it is 32, so the value comes from spilled_.
  T pop() {
    --size_;
    if (size_ < kInline) return inline_[size_];
    T value = spilled_.back();
    spilled_.pop_back();
    return value;
  }

 private:
  static constexpr std::size_t kInline = 32;
  std::array<T, kInline> inline_;  // entries past size_ are never read
  std::vector<T> spilled_;
  std::size_t size_ = 0;
};

float wrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // A tiny negative angle such as -1e-6 becomes exactly 360 in float after the addition, which is
  // outside [0, 360).
  if (wrapped >= 360.0f - 1e-4f) wrapped = 0.0f;
  return wrapped;
}

}  // namespace

glm::quat quatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& rotation) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0;
  float z = 0;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same line and cannot be told apart, so
    // z stays 0 and y takes the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

float yawFromQuat(const glm::quat& rotation) {
  // eulerFromQuat's steps for the y angle alone.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
  const float y =
      std::abs(sinX) < 0.99999f ? std::atan2(m[2][0], m[2][2]) : std::atan2(-m[0][2], m[0][0]);
  return wrapDegrees(glm::degrees(y));
}

glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up) {
  if (glm::length(direction) < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = glm::normalize(direction);
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along the up axis: any right axis perpendicular to it will do.
    r = glm::cross(std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  // The order of the cross products keeps the basis right-handed: forward +Z with up +Y gives
  // right +X, and Z cross X is +Y again.
  const glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::refreshParent() {
  GameObject* p = owner_->parent();
  parent_ = p ? &p->transform() : nullptr;
}

// The flags are cleared before the watcher is told; at that moment descendants may still hold
// their old world values.
void Transform::dropWorld() {
  worldCached_ = worldCachedForWrites_ = matrixCached_ = inverseCached_ = false;
  if (watch_) watch_->transformChanged();
}

void Transform::worldChanged() {
  ++changes_;
  if (!worldCachedForWrites_) return;  // stale already, and so is everything below
  dropWorld();
  if (owner_->children().empty()) return;  // most changes: no subtree to walk
  // Iterative, so that a deep chain of objects cannot exhaust the stack.
  SmallStack<Transform*> pending;
  auto staleChildren = [&pending](const Transform& t) {
    for (GameObject* child : t.owner_->children()) {
      Transform& c = child->transform();
      // The count grows even for a stale child, but only a cached one is walked into, since below
      // a stale one everything is stale already.
      ++c.changes_;
      if (c.worldCached_) pending.push(&c);
    }
  };
  staleChildren(*this);
  while (!pending.empty()) {
    Transform* t = pending.pop();
    t->dropWorld();
    staleChildren(*t);
  }
}

void Transform::parentChanged() {
  // The new parent has to be in place before worldChanged tells the watcher, so that a pose read
  // from then on uses it.
  refreshParent();
  hierarchyChanges_.fetch_add(1, std::memory_order_relaxed);
  worldChanged();
}

glm::mat4 Transform::localMatrix() const {
  return glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
         glm::scale(glm::mat4(1.0f), localScale_);
}

void Transform::computeWorld(const Transform* parent) const {
  if (parent) {
    // The parent's pose must be current here, yet a top-level parent can be current without its
    // matrix.
    if (!parent->matrixCached_) parent->computeRootMatrix();
    world_ = parent->world_ * localMatrix();
    matrixCached_ = true;
    worldPosition_ = glm::vec3(world_[3]);
    worldRotation_ = glm::normalize(parent->worldRotation_ * localRotation_);
    worldScale_ = parent->worldScale_ * localScale_;
  } else {
    // A top-level pose is its local one; its matrix waits until something asks for it.
    matrixCached_ = false;
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldCached_ = worldCachedForWrites_ = true;
}

void Transform::computeRootMatrix() const {
  world_ = localMatrix();
  matrixCached_ = true;
}

void Transform::computeStale() const {
  const Transform* p = parent();
  if (!p || p->worldCached_) {
    computeWorld(p);
    return;
  }
  // The stale ancestors, nearest first; computed from the top down.
  SmallStack<const Transform*> stale;
  stale.push(this);
  // If C under B under A is read with A and B stale, this pushes C, B, A and the pops compute A,
  // B, C, so computeWorld finds a finished parent each time.
  for (; p && !p->worldCached_; p = p->parent()) stale.push(p);
  while (!stale.empty()) {
    const Transform* t = stale.pop();
    t->computeWorld(t->parent());
  }
}

const glm::mat4& Transform::worldMatrix() const {
  ensureWorld();
  if (!matrixCached_) computeRootMatrix();
  return world_;
}

const glm::mat4& Transform::inverseWorldMatrix() const {
  const glm::mat4& world = worldMatrix();
  if (!inverseCached_) {
    inverseWorld_ = glm::inverse(world);
    inverseCached_ = true;
  }
  return inverseWorld_;
}

void Transform::setLocalPosition(const glm::vec3& p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  worldChanged();
}

void Transform::assignRotation(const glm::quat& r) {
  if (r == localRotation_) return;
  localRotation_ = r;
  worldChanged();
}

void Transform::setLocalScale(const glm::vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  worldChanged();
}

glm::mat4 Transform::localToWorld() const {
  return worldMatrix();
}

void Transform::setPosition(const glm::vec3& world) {
  // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0,
  // 0).
  if (const Transform* p = parent())
    setLocalPosition(p->inverseTransformPoint(world));
  else
    setLocalPosition(world);
}

void Transform::setRotation(const glm::quat& world) {
  if (const Transform* p = parent())
    assignRotation(glm::normalize(glm::inverse(p->rotation()) * world));
  else
    assignRotation(glm::normalize(world));
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  setPosition(p);
  setRotation(r);
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(inverseWorldMatrix() * glm::vec4(world, 1.0f));
}

void Transform::lookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
  const glm::vec3 direction = worldPoint - position();
  // A target at the object's own position keeps the current rotation, where lookRotation would
  // give the identity.
  if (glm::length(direction) < 1e-6f) return;
  setRotation(lookRotation(direction, up));
}

void Transform::translate(const glm::vec3& delta, bool local) {
  // A local delta is turned but not scaled, so its length stays in world units under a scaled
  // parent.
  setPosition(position() + (local ? rotation() * delta : delta));
}

void Transform::rotate(const glm::vec3& degrees, bool local) {
  turnBy(quatFromEuler(degrees), local);
}

void Transform::turnBy(const glm::quat& turn, bool local) {
  // Multiplying on the right turns about the object's own axes, on the left about the world axes.
  // The local case needs no world pose at all.
  if (local)
    assignRotation(glm::normalize(localRotation_ * turn));
  else
    setRotation(turn * rotation());
}

void Transform::rotate(const glm::vec3& axis, float degrees, bool local) {
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (local)
    assignRotation(glm::normalize(localRotation_ * turn));
  else
    setRotation(turn * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Read before the move, which leaves the world rotation as it is: no second world update.
  const glm::quat before = rotation();
  // Turning (2, 0, 0) by 90 degrees about +Y through (1, 0, 0) takes the offset (1, 0, 0) to (0,
  // 0, -1), so the object lands on (1, 0, -1).
  setPosition(point + turn * (position() - point));
  setRotation(turn * before);
}

}  // namespace sp
