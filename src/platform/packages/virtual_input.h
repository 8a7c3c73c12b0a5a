#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/screen_layout.h"

namespace sp {

template <class T>
class TypeBuilder;

// Named axes and buttons that on-screen controls, aim rays and scripts feed and the rider's
// controllers read; one set per engine. A press or release during frame N (or between frames N
// and N+1) is seen as "down" or "up" throughout frame N+1, by every reader alike.
class VirtualInput : public EngineSystem {
 public:
  explicit VirtualInput(Engine& engine) : engine_(engine) {}
  // The virtual input of `engine` (made on first use, at rest).
  static VirtualInput& of(Engine& engine);

  void setAxis(const std::string& name, float value);
  // An axis never set here reads the engine's axis of that name (the mouse on a desktop).
  float axis(std::string_view name) const;
  // Whether the axis has been set here (and so no longer reads the engine's axis).
  bool hasAxis(std::string_view name) const { return findAxis(name) != nullptr; }

  void pressButton(const std::string& name);
  void releaseButton(const std::string& name);  // no "up" unless it was held
  bool button(std::string_view name) const;     // held
  bool buttonDown(std::string_view name) const;
  bool buttonUp(std::string_view name) const;

 private:
  struct ButtonState {
    bool held = false;
    std::int64_t pressedFrame = -2;
    std::int64_t releasedFrame = -2;
  };

  // A handful of names, read many times a frame: a short list searched in order beats a tree.
  template <class V>
  using Named = std::vector<std::pair<std::string, V>>;

  std::int64_t frame() const;
  const ButtonState* findButton(std::string_view name) const;
  const float* findAxis(std::string_view name) const;
  // The value of that name in `list` (a Named<V>, const or not), or null.
  template <class List>
  static auto* find(List& list, std::string_view name) {
    for (auto& entry : list)
      if (entry.first == name) return &entry.second;
    return static_cast<decltype(&list.front().second)>(nullptr);
  }
  template <class V>
  static V& findOrAdd(Named<V>& list, std::string_view name);

  Engine& engine_;
  Named<float> axes_;
  Named<ButtonState> buttons_;
};

// The handler of an on-screen button: pointer down presses its virtual button, pointer up
// releases it; release() sends it to its released state whoever pressed the button.
class OnScreenButton : public Component, public ScreenLayout {
 public:
  std::string buttonName = "RT";

  void pointerDown();
  void pointerUp();
  void release();
  bool pressed() const { return VirtualInput::of(engine()).button(buttonName); }

  static void describe(TypeBuilder<OnScreenButton>& t);
};

// The on-screen joystick: a drag sets its two virtual axes (each within -1..1).
class Joystick : public Component, public ScreenLayout {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  void setInput(const glm::vec2& value);
  glm::vec2 input() const;
  void resetAxes();

  static void describe(TypeBuilder<Joystick>& t);
};

}  // namespace sp
