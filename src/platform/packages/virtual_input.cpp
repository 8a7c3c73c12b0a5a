/*
 * Keeps named axis values and button states for an engine and connects the on-screen controls to
 * them. Pointer handlers, the joystick and the registered static operations all end in setAxis,
 * pressButton or releaseButton. Readers see a press or release by comparing its stored frame
 * number with the engine's frame count, so nothing has to be cleared when a frame ends.
 */
#include "platform/packages/virtual_input.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/engine/screen_layout_fields.h"

namespace sp {

VirtualInput& VirtualInput::of(Engine& engine) {
  return engine.system<VirtualInput>();
}

std::int64_t VirtualInput::frame() const {
  return engine_.time().frameCount;
}

// Adding an entry can move the whole vector, so use the returned reference before anything else is
// added to the same list.
template <class V>
V& VirtualInput::findOrAdd(Named<V>& list, std::string_view name) {
  if (V* found = find(list, name)) return *found;
  return list.emplace_back(std::string(name), V{}).second;
}

const VirtualInput::ButtonState* VirtualInput::findButton(std::string_view name) const {
  return find(buttons_, name);
}

const float* VirtualInput::findAxis(std::string_view name) const {
  return find(axes_, name);
}

void VirtualInput::setAxis(const std::string& name, float value) {
  findOrAdd(axes_, name) = value;
}

float VirtualInput::axis(std::string_view name) const {
  // The test is for an entry, not for a non-zero value: an axis set to 0 here still hides the
  // engine's axis.
  if (const float* value = findAxis(name)) return *value;
  return engine_.input().axis(name);
}

void VirtualInput::pressButton(const std::string& name) {
  ButtonState& state = findOrAdd(buttons_, name);
  // A second press while held keeps the first pressedFrame, so "down" is not reported again.
  if (state.held) return;
  state.held = true;
  state.pressedFrame = frame();
}

void VirtualInput::releaseButton(const std::string& name) {
  ButtonState* state = find(buttons_, name);
  if (!state || !state->held) return;
  state->held = false;
  state->releasedFrame = frame();
}

bool VirtualInput::button(std::string_view name) const {
  const ButtonState* state = findButton(name);
  return state && state->held;
}

bool VirtualInput::buttonDown(std::string_view name) const {
  const ButtonState* state = findButton(name);
  // Pressed in frame 10, this is true during frame 11 and false from frame 12. The initial -2
  // gives -1, which matches no frame count from 0 up.
  return state && state->pressedFrame + 1 == frame();
}

bool VirtualInput::buttonUp(std::string_view name) const {
  const ButtonState* state = findButton(name);
  // A press and release both made in frame 10 show as down and up together in frame 11, although
  // button() is already false.
  return state && state->releasedFrame + 1 == frame();
}

void OnScreenButton::pointerDown() {
  VirtualInput::of(engine()).pressButton(buttonName);
}

void OnScreenButton::pointerUp() {
  VirtualInput::of(engine()).releaseButton(buttonName);
}

void OnScreenButton::release() {
  VirtualInput::of(engine()).releaseButton(buttonName);
}

void OnScreenButton::describe(TypeBuilder<OnScreenButton>& t) {
  t.field("buttonName", &OnScreenButton::buttonName);
  describeLayout(t);
  t.op("pointerDown", &OnScreenButton::pointerDown);
  t.op("pointerUp", &OnScreenButton::pointerUp);
  t.op("release", &OnScreenButton::release);
}

void Joystick::setInput(const glm::vec2& value) {
  VirtualInput& input = VirtualInput::of(engine());
  // Each axis is clamped by itself, so a diagonal of (1, 1) passes unchanged. setAxis does not
  // clamp, so other callers can store larger values.
  input.setAxis(horizontalAxis, std::clamp(value.x, -1.0f, 1.0f));
  input.setAxis(verticalAxis, std::clamp(value.y, -1.0f, 1.0f));
}

glm::vec2 Joystick::input() const {
  const VirtualInput& input = VirtualInput::of(engine());
  return {input.axis(horizontalAxis), input.axis(verticalAxis)};
}

// Stores zeros instead of removing the entries, so the engine's axes of these names stay hidden
// afterwards.
void Joystick::resetAxes() {
  setInput({0.0f, 0.0f});
}

void Joystick::describe(TypeBuilder<Joystick>& t) {
  t.field("horizontalAxis", &Joystick::horizontalAxis);
  t.field("verticalAxis", &Joystick::verticalAxis);
  describeLayout(t);
  t.op("resetAxes", &Joystick::resetAxes);
}

namespace {
// Scripts and bindings without a component reach the virtual input of the running engine.
void setAxisNow(const std::string& name, float value) {
  // With no current engine the call is dropped, not kept for later.
  if (Engine* engine = Engine::current()) VirtualInput::of(*engine).setAxis(name, value);
}
void pressButtonNow(const std::string& name) {
  if (Engine* engine = Engine::current()) VirtualInput::of(*engine).pressButton(name);
}
void releaseButtonNow(const std::string& name) {
  if (Engine* engine = Engine::current()) VirtualInput::of(*engine).releaseButton(name);
}

const StaticRegister regInput("VirtualInput", [](StaticBuilder& s) {
  s.op("setAxis", &setAxisNow);
  s.op("pressButton", &pressButtonNow);
  s.op("releaseButton", &releaseButtonNow);
});
const AutoRegister<OnScreenButton> regButton("OnScreenButton");
const AutoRegister<Joystick> regJoystick("Joystick");
}  // namespace

}  // namespace sp
