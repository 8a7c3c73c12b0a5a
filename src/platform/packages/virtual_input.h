#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// Process-wide named axes and buttons that on-screen controls, aim rays and scripts feed and the
// rider's controllers read. A press or release during frame N (or between frames N and N+1) is
// seen as "down" or "up" throughout frame N+1, by every reader alike.
class VirtualInput {
 public:
  static void setAxis(const std::string& name, float value);
  // An axis never set here reads the engine's axis of that name (the mouse on a desktop).
  static float axis(std::string_view name);

  static void pressButton(const std::string& name);
  static void releaseButton(const std::string& name);  // no "up" unless it was held
  static bool button(std::string_view name);           // held
  static bool buttonDown(std::string_view name);
  static bool buttonUp(std::string_view name);

  // Everything back to rest (a fresh process).
  static void reset();
};

// The handler of an on-screen button: pointer down presses its virtual button, pointer up
// releases it; release() sends it to its released state whoever pressed the button.
class OnScreenButton : public Component {
 public:
  std::string buttonName = "RT";

  void pointerDown();
  void pointerUp();
  void release();
  bool pressed() const { return VirtualInput::button(buttonName); }

  static void describe(TypeBuilder<OnScreenButton>& t);
};

// The on-screen joystick: a drag sets its two virtual axes (each within -1..1).
class Joystick : public Component {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  void setInput(const glm::vec2& value);
  glm::vec2 input() const;
  void resetAxes();

  static void describe(TypeBuilder<Joystick>& t);
};

}  // namespace sp
