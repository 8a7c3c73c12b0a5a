#include "platform/packages/virtual_input.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"

namespace sp {
namespace {

struct ButtonState {
  bool held = false;
  std::int64_t pressedFrame = -2;
  std::int64_t releasedFrame = -2;
};

std::map<std::string, float, std::less<>>& axes() {
  static std::map<std::string, float, std::less<>> values;
  return values;
}

std::map<std::string, ButtonState, std::less<>>& buttons() {
  static std::map<std::string, ButtonState, std::less<>> states;
  return states;
}

std::int64_t currentFrame() {
  const Engine* engine = Engine::current();
  return engine ? engine->time().frameCount : 0;
}

const ButtonState* findButton(std::string_view name) {
  const auto& all = buttons();
  auto it = all.find(name);
  return it == all.end() ? nullptr : &it->second;
}

}  // namespace

void VirtualInput::setAxis(const std::string& name, float value) {
  axes()[name] = value;
}

float VirtualInput::axis(std::string_view name) {
  const auto& all = axes();
  if (auto it = all.find(name); it != all.end()) return it->second;
  Engine* engine = Engine::current();
  return engine ? engine->input().axis(name) : 0.0f;
}

void VirtualInput::pressButton(const std::string& name) {
  ButtonState& state = buttons()[name];
  if (state.held) return;
  state.held = true;
  state.pressedFrame = currentFrame();
}

void VirtualInput::releaseButton(const std::string& name) {
  auto it = buttons().find(name);
  if (it == buttons().end() || !it->second.held) return;
  it->second.held = false;
  it->second.releasedFrame = currentFrame();
}

bool VirtualInput::button(std::string_view name) {
  const ButtonState* state = findButton(name);
  return state && state->held;
}

bool VirtualInput::buttonDown(std::string_view name) {
  const ButtonState* state = findButton(name);
  return state && state->pressedFrame + 1 == currentFrame();
}

bool VirtualInput::buttonUp(std::string_view name) {
  const ButtonState* state = findButton(name);
  return state && state->releasedFrame + 1 == currentFrame();
}

void VirtualInput::reset() {
  axes().clear();
  buttons().clear();
}

void OnScreenButton::pointerDown() {
  VirtualInput::pressButton(buttonName);
}

void OnScreenButton::pointerUp() {
  VirtualInput::releaseButton(buttonName);
}

void OnScreenButton::release() {
  VirtualInput::releaseButton(buttonName);
}

void OnScreenButton::describe(TypeBuilder<OnScreenButton>& t) {
  t.field("buttonName", &OnScreenButton::buttonName);
  t.op("pointerDown", &OnScreenButton::pointerDown);
  t.op("pointerUp", &OnScreenButton::pointerUp);
  t.op("release", &OnScreenButton::release);
}

void Joystick::setInput(const glm::vec2& value) {
  VirtualInput::setAxis(horizontalAxis, std::clamp(value.x, -1.0f, 1.0f));
  VirtualInput::setAxis(verticalAxis, std::clamp(value.y, -1.0f, 1.0f));
}

glm::vec2 Joystick::input() const {
  return {VirtualInput::axis(horizontalAxis), VirtualInput::axis(verticalAxis)};
}

void Joystick::resetAxes() {
  setInput({0.0f, 0.0f});
}

void Joystick::describe(TypeBuilder<Joystick>& t) {
  t.field("horizontalAxis", &Joystick::horizontalAxis);
  t.field("verticalAxis", &Joystick::verticalAxis);
  t.op("resetAxes", &Joystick::resetAxes);
}

namespace {
const StaticRegister regInput("VirtualInput", [](StaticBuilder& s) {
  s.op("pressButton", &VirtualInput::pressButton);
  s.op("releaseButton", &VirtualInput::releaseButton);
  s.reset(&VirtualInput::reset);
});
const AutoRegister<OnScreenButton> regButton("OnScreenButton");
const AutoRegister<Joystick> regJoystick("Joystick");
}  // namespace

}  // namespace sp
