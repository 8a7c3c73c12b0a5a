#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;
class RigidBody;

// The solid or trigger shape of a scene object. It follows its object's transform (scaled by the
// object's world scale) every physics step. Its settings (size, centre, trigger flag) are read
// when it is enabled and whenever its object moves; after changing them on a collider that
// stands still, call refresh(). A solid collider moves with the nearest rigid body on
// its object or an ancestor; without one it is static scenery.
//
// A trigger collider is a volume: it is never pushed and pushes nothing; instead the colliders
// overlapping it are reported to the components of both objects (enter on the first physics
// step, stay on every later step, leave on the first step apart, or when either collider is
// disabled, deactivated or destroyed). Volumes report solid colliders only, never other volumes
// or colliders that move with the same rigid body.
class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // offset of the shape in the object's own frame

  // The rigid body this collider moves with (own object first, then ancestors), if any.
  RigidBody* attachedRigidBody() const;
  // Makes the physics read the settings again at the next step or ray cast.
  void refresh();

  void onEnabled() override;
  void onDisabled() override;

 protected:
  template <class T>
  static void describeCollider(TypeBuilder<T>& t);
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};  // full edge lengths
  static void describe(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void describe(TypeBuilder<SphereCollider>& t);
};

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  CapsuleAxis direction = CapsuleAxis::Y;
  static void describe(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace sp
