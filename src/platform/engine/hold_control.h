#pragma once

#include <string>
#include <vector>

#include "platform/engine/binding.h"
#include "platform/engine/component.h"
#include "platform/engine/screen_layout.h"

namespace sp {

template <class T>
class TypeBuilder;

// An on-screen control that reacts to being held: its press bindings run when a pointer goes
// down on it and its release bindings when that pointer comes up again.
class HoldControl : public Component, public ScreenLayout {
 public:
  bool interactable = true;
  std::vector<OpBinding> onPointerDown;
  std::vector<OpBinding> onPointerUp;

  // A player's press and release. Each returns why it could not happen, empty when it did; a
  // release without a press does nothing.
  std::string pointerDown();
  std::string pointerUp();
  bool held() const { return held_; }

  void onDisabled() override;
  static void describe(TypeBuilder<HoldControl>& t);

 private:
  bool held_ = false;
};

}  // namespace sp
