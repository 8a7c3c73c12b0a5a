#pragma once

#include <string>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// A camera rig that orbits its target after all updates: the virtual axes turn it (yaw without
// limit, pitch within minPitch..maxPitch) and it stays `distance` behind and `height` above the
// target, looking at it.
class FreeLookCameraRig : public Component {
 public:
  Handle<GameObject> target;
  float distance = 5.0f;
  float height = 1.5f;
  float turnSpeed = 90.0f;  // degrees per second at full axis
  float minPitch = -30.0f;
  float maxPitch = 60.0f;
  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";

  void setTarget(GameObject* newTarget) { target = Handle<GameObject>(newTarget); }
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }

  void onStart() override;
  void onLateUpdate() override;
  static void describe(TypeBuilder<FreeLookCameraRig>& t);

 private:
  float yaw_ = 0;
  float pitch_ = 10;
};

}  // namespace sp
