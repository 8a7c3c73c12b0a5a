/*
 * Turns each player action into an InputEvent and passes it to feed, the single point where events
 * are stamped, applied and kept. The setters for axes, buttons, pointers and touches, and the key
 * release, first compare with the current input state and drop what would change nothing, which
 * keeps replays short. Widget actions are named by path and occurrence before they are applied.
 * Actions take effect whether or not recording is on.
 */
#include "app/replay/input_recorder.h"

#include <cmath>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/packages/virtual_input.h"

namespace sp::replay {
namespace {

bool finite(const std::vector<Touch>& touches) {
  for (const Touch& touch : touches)
    if (!std::isfinite(touch.position.x) || !std::isfinite(touch.position.y) ||
        !std::isfinite(touch.deltaPosition.x) || !std::isfinite(touch.deltaPosition.y))
      return false;
  return true;
}

InputEvent inputOf(InputKind kind, const std::string& name, float value = 0) {
  InputEvent event;
  event.kind = kind;
  event.name = name;
  event.value = value;
  return event;
}

InputEvent pointerInput(InputKind kind, int button) {
  InputEvent event;
  event.kind = kind;
  event.button = button;
  return event;
}

}  // namespace

std::string InputRecorder::feed(InputEvent event) {
  // Stamped before the input is applied; inputs fed between the same two frames share a number and
  // keep their order in the list.
  event.frame = engine_.time().frameCount;
  std::string refused = applyInput(engine_, event);
  // A refused input is left out, so a replay holds only inputs that were taken.
  if (recording_ && refused.empty()) events_.push_back(std::move(event));
  return refused;
}

std::string InputRecorder::feedWidget(InputKind kind, GameObject& widget, float value) {
  InputEvent event;
  event.kind = kind;
  // Path and occurrence are read while the widget is still in place, since applying the input may
  // replace the scene.
  event.name = objectPath(widget);
  event.occurrence = occurrenceOf(engine_, widget);
  event.value = value;
  return feed(std::move(event));
}

void InputRecorder::setAxis(const std::string& name, float value) {
  // JSON has no NaN or infinity and the replay reader wants a finite number, so one such value
  // would make the whole recording unreadable.
  if (!std::isfinite(value)) {
    logError("Input: axis \"{}\" cannot take {}", name, value);
    return;
  }
  // The autopilot and a window set their axes every frame; only changes are worth keeping.
  const VirtualInput& input = VirtualInput::of(engine_);
  // The hasAxis test lets the first setting of an axis through whatever its value.
  if (input.hasAxis(name) && input.axis(name) == value) return;
  feed(inputOf(InputKind::Axis, name, value));
}

void InputRecorder::pressButton(const std::string& name) {
  if (VirtualInput::of(engine_).button(name)) return;  // already held: no change
  feed(inputOf(InputKind::Press, name));
}

void InputRecorder::releaseButton(const std::string& name) {
  if (!VirtualInput::of(engine_).button(name)) return;
  feed(inputOf(InputKind::Release, name));
}

// Fed without asking whether the key is already down, so repeated presses are each recorded.
void InputRecorder::pressKey(const std::string& key) {
  feed(inputOf(InputKind::KeyDown, key));
}

void InputRecorder::releaseKey(const std::string& key) {
  if (!engine_.input().key(key)) return;
  feed(inputOf(InputKind::KeyUp, key));
}

void InputRecorder::tapKey(const std::string& key) {
  feed(inputOf(InputKind::KeyTap, key));
}

void InputRecorder::pressPointer(int button) {
  // The range 0 to 2 is also what the replay reader accepts for a button, and it is tested before
  // the device is asked about that button.
  if (button < 0 || button > 2 || engine_.input().pointer(button)) return;
  feed(pointerInput(InputKind::PointerDown, button));
}

void InputRecorder::releasePointer(int button) {
  if (button < 0 || button > 2 || !engine_.input().pointer(button)) return;
  feed(pointerInput(InputKind::PointerUp, button));
}

void InputRecorder::setDeviceAxis(const std::string& name, float value) {
  if (!std::isfinite(value)) {
    logError("Input: device axis \"{}\" cannot take {}", name, value);
    return;
  }
  if (engine_.input().axis(name) == value) return;
  feed(inputOf(InputKind::EngineAxis, name, value));
}

void InputRecorder::setTouches(const std::vector<Touch>& touches) {
  if (!finite(touches)) {
    logError("Input: a touch outside the screen's numbers was dropped");
    return;
  }
  const auto& now = engine_.input().touches();
  const auto same = [](const Touch& a, const Touch& b) {
    return a.id == b.id && a.position == b.position && a.deltaPosition == b.deltaPosition;
  };
  // The order of the fingers counts, and so does the movement: a finger that stops keeps its
  // position, but its delta going from (2, 0) to (0, 0) is still a change. Lifting the last finger
  // differs in length and is fed too.
  if (std::equal(now.begin(), now.end(), touches.begin(), touches.end(), same)) return;
  InputEvent event;
  event.kind = InputKind::Touches;
  event.touches = touches;
  feed(std::move(event));
}

std::string InputRecorder::click(GameObject& button) {
  return feedWidget(InputKind::Click, button);
}

std::string InputRecorder::clickNamed(const std::string& name) {
  // The lookup goes by name alone; whether the object has a button is settled when the click is
  // applied.
  GameObject* button = engine_.findObject(name);
  if (!button) return fmt::format("no on-screen button \"{}\" is showing", name);
  return click(*button);
}

std::string InputRecorder::hold(GameObject& control) {
  return feedWidget(InputKind::Hold, control);
}

std::string InputRecorder::letGo(GameObject& control) {
  return feedWidget(InputKind::LetGo, control);
}

std::string InputRecorder::slide(GameObject& slider, float value) {
  if (!std::isfinite(value)) return "a slider cannot take that value";
  return feedWidget(InputKind::Slide, slider, value);
}

std::string InputRecorder::closeAd() {
  InputEvent event;
  event.kind = InputKind::AdClose;
  return feed(std::move(event));
}

}  // namespace sp::replay
