#pragma once

#include <glm/vec3.hpp>

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;

// Follows behind and above its target, easing its turn and height toward the target's.
//
// With an orbit axis named, it is a player's camera instead: the two axes orbit it about a pivot
// `lookHeight` above the target, its pitch kept within minPitch..maxPitch so the horizon stays in
// view, and the stored "SettingsInvertLook" flips the vertical axis. It eases behind the target
// only while the target moves away from it (within `followAngle` of its heading): a rider who
// steers back or sideways, toward the camera, would otherwise spin it round, and one who stands
// still leaves the camera where the player turned it.
class SmoothFollowCamera : public Component {
 public:
  static constexpr const char* kInvertLookKey = "SettingsInvertLook";

  Handle<GameObject> target;
  float distance = 10;
  float height = 5;
  float heightDamping = 2;
  float rotationDamping = 3;
  std::string orbitHorizontalAxis;  // empty: the follow camera without orbit
  std::string orbitVerticalAxis;
  float orbitSpeed = 3;  // degrees per unit of axis, each frame
  float minPitch = -5;
  float maxPitch = 40;
  float lookHeight = 2;
  float followAngle = 60;

  bool orbiting() const { return !orbitHorizontalAxis.empty() || !orbitVerticalAxis.empty(); }
  float orbitYaw() const { return yaw_; }
  float orbitPitch() const { return pitch_; }

  void onLateUpdate() override;
  static void describe(TypeBuilder<SmoothFollowCamera>& t);

 private:
  void follow(const Transform& goal, float dt);
  void orbit(const Transform& goal, float dt);

  bool orbitStarted_ = false;
  float yaw_ = 0;
  float pitch_ = 0;
  float pivotHeight_ = 0;
  glm::vec3 lastTarget_{0.0f};
};

}  // namespace sp
