/*
 * Gathers what the window reports between frames and turns it into one frame of game input in
 * feed(). Two kinds of state build up: things held (keys, mouse buttons, fingers), which last
 * until their release arrives, and one-frame amounts (mouse motion, wheel, taps, drags), which
 * feed() hands over and clears. On-screen controls queue their requests here too, so they must be
 * reported before the feed() that should carry them. feed() merges keyboard, mouse and gamepads,
 * sends the result through the recorder, and ends by running the queued widget presses.
 */
#include "app/window/window_input.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "app/replay/input_recorder.h"
#include "platform/engine/engine.h"
#include "platform/engine/hold_control.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"

namespace sp::window {
namespace {

constexpr const char* kShootButton = "RT";
constexpr float kMouseAxisPerPixel = 0.1f;
// A full stick turns the follow camera 4.5 degrees a frame, as a 15-pixel mouse move would.
constexpr float kGamepadAimScale = 1.5f;
// Readings past the dead zone are not rescaled, so the output steps from 0 straight to about 0.2.
constexpr float kStickDeadZone = 0.2f;

// SDL axes run from -32768 to 32767, so the far negative end divides to slightly below -1 and the
// clamp trims it. A raw 6000 gives 0.18 and reads as 0; 8000 gives 0.24 and passes.
float gamepadAxis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  const float value = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
  return std::abs(value) < kStickDeadZone ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

}  // namespace

// Presses are dropped while a widget has the device, but releases are taken wherever they happen;
// otherwise a key pressed in the game and let go over a widget would stay held.
void WindowInput::handle(const SDL_Event& event, bool mouseOnWidgets, bool keyboardOnWidgets) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // The system's key repeat would otherwise tap escape or mount again and again while the key
      // is down.
      if (keyboardOnWidgets || event.key.repeat) break;
      keysHeld_.insert(event.key.keysym.sym);
      if (event.key.keysym.sym == SDLK_ESCAPE) escapeTapped_ = true;
      if (event.key.keysym.sym == SDLK_e) mountKey_ = true;
      break;
    case SDL_KEYUP:
      keysHeld_.erase(event.key.keysym.sym);
      break;
    case SDL_MOUSEMOTION:
      // SDL also reports touches as mouse events under this id; fingers have their own events
      // below, so taking both would count them twice.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      // Motion adds up until feed() takes it. SDL's y grows downward, so it is negated to make
      // upward motion positive.
      mouseMotion_ +=
          glm::vec2(static_cast<float>(event.motion.xrel), static_cast<float>(-event.motion.yrel));
      break;
    case SDL_MOUSEBUTTONDOWN:
      // While the pointer is captured its position means nothing, so a widget that seems to be
      // under it does not block the press.
      if (event.button.which == SDL_TOUCH_MOUSEID || (mouseOnWidgets && !captured_)) break;
      if (event.button.button == SDL_BUTTON_LEFT) fireHeld_ = pointerHeld_ = true;
      if (event.button.button == SDL_BUTTON_RIGHT) aimHeld_ = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) fireHeld_ = pointerHeld_ = false;
      if (event.button.button == SDL_BUTTON_RIGHT) aimHeld_ = false;
      break;
    case SDL_MOUSEWHEEL:
      if (!mouseOnWidgets) wheel_ += static_cast<float>(event.wheel.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
      // SDL gives finger positions as 0..1 from the top-left; they are kept as pixels from the
      // bottom-left. On a 1280x720 screen (0.5, 0.25) becomes (640, 540).
      fingers_[event.tfinger.fingerId] = {event.tfinger.x * static_cast<float>(screen_.x),
                                          (1.0f - event.tfinger.y) * static_cast<float>(screen_.y)};
      break;
    case SDL_FINGERUP:
      fingers_.erase(event.tfinger.fingerId);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      openGamepads();
      break;
    default:
      break;
  }
}

// Closes and reopens the whole list on a device change, so no handle to an unplugged pad stays in
// it. SDL counts plain joysticks too, hence the check for a game controller.
void WindowInput::openGamepads() {
  for (SDL_GameController* pad : gamepads_) SDL_GameControllerClose(pad);
  gamepads_.clear();
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* pad = SDL_GameControllerOpen(i)) gamepads_.push_back(pad);
}

void WindowInput::setPointerForGame(bool forGame, bool inMission) {
  // Stored before the early return below, since the mission can start or end without the capture
  // changing.
  inMission_ = inMission;
  forGame = forGame && captureAllowed_;
  if (forGame == captured_) return;
  captured_ = forGame;
  // Without a window (the tests) there is no pointer to capture; nothing else depends on it.
  SDL_SetRelativeMouseMode(forGame ? SDL_TRUE : SDL_FALSE);
  // A button still down when a dialog frees the pointer must not go on shooting or aiming behind
  // it.
  if (!forGame) fireHeld_ = pointerHeld_ = aimHeld_ = false;
}

// Flips y back to count from the top: the stored 540 on a 720-pixel screen is returned as 180.
std::vector<glm::vec2> WindowInput::fingersOnScreen() const {
  std::vector<glm::vec2> on;
  for (const auto& [finger, position] : fingers_)
    on.emplace_back(position.x, static_cast<float>(screen_.y) - position.y);
  return on;
}

// Fingers already down keep the pixel position worked out from the old size until they move again.
void WindowInput::setScreen(glm::ivec2 size) {
  screen_ = size;
}

void WindowInput::dragStick(const std::string& horizontalAxis, const std::string& verticalAxis,
                            glm::vec2 value) {
  stickDrags_.push_back({horizontalAxis, verticalAxis, value});
}

// Must be called again in every frame the button is down: feed() empties the set, and a name
// missing from the next one is sent as a release.
void WindowInput::holdScreenButton(const std::string& name) {
  screenButtons_.insert(name);
}

// The name serves the log and is also the fallback: if the button is gone by the time the tap
// runs, the press goes to the button of that name.
void WindowInput::tap(std::weak_ptr<Button> button, std::string name) {
  taps_.push_back({std::move(button), std::move(name)});
}

void WindowInput::tapByName(std::string name) {
  taps_.push_back({{}, std::move(name)});
}

void WindowInput::hold(std::weak_ptr<HoldControl> control, bool down) {
  holds_.push_back({std::move(control), down});
}

void WindowInput::closeAd() {
  closeAd_ = true;
}

void WindowInput::slide(std::weak_ptr<Slider> slider, float value) {
  slides_.push_back({std::move(slider), value});
}

// Opposite keys cancel out, and a letter with its matching arrow counts once. A diagonal (1, 1) is
// shortened to about (0.71, 0.71), so it is no faster than a straight push.
glm::vec2 WindowInput::keyboardStick() const {
  auto held = [this](SDL_Keycode a, SDL_Keycode b) {
    return keysHeld_.count(a) > 0 || keysHeld_.count(b) > 0;
  };
  glm::vec2 stick(0.0f);
  if (held(SDLK_a, SDLK_LEFT)) stick.x -= 1;
  if (held(SDLK_d, SDLK_RIGHT)) stick.x += 1;
  if (held(SDLK_s, SDLK_DOWN)) stick.y -= 1;
  if (held(SDLK_w, SDLK_UP)) stick.y += 1;
  return glm::length(stick) > 1 ? glm::normalize(stick) : stick;
}

void WindowInput::feed(replay::InputRecorder& door) {
  glm::vec2 stick = keyboardStick();
  // In a mission the mouse turns the camera only while the pointer is captured.
  glm::vec2 aim = inMission_ && !captured_ ? glm::vec2(0.0f) : mouseMotion_ * kMouseAxisPerPixel;
  bool fire = fireHeld_ || keysHeld_.count(SDLK_SPACE) > 0;
  bool mount = false, back = false;
  for (SDL_GameController* pad : gamepads_) {
    stick.x += gamepadAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    // SDL's stick axes grow downward, so both vertical ones are subtracted.
    stick.y -= gamepadAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    aim.x += gamepadAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX) * kGamepadAimScale;
    aim.y -= gamepadAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY) * kGamepadAimScale;
    fire = fire || gamepadAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0 ||
           SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A);
    mount = mount || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_Y);
    back = back || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B);
  }
  // Gamepad buttons are polled rather than taken from events, so a tap is a change from the frame
  // before; holding B or Y counts once.
  if (back && !gamepadBackHeld_) escapeTapped_ = true;
  gamepadBackHeld_ = back;
  if (mount && !gamepadMountHeld_) mountKey_ = true;
  gamepadMountHeld_ = mount;

  // The on-screen stick, while a finger or the mouse drags it, overrides the keys.
  bool dragged = false;
  for (const StickDrag& drag : stickDrags_) {
    door.setAxis(drag.horizontal, drag.value.x);
    door.setAxis(drag.vertical, drag.value.y);
    dragged = dragged || (drag.horizontal == "Horizontal" && drag.vertical == "Vertical");
  }
  // Just the movement pair takes the keys' place; a drag on another pair of axes leaves keyboard
  // and gamepad movement working. The clamp is for sums, such as a held key plus a pushed stick.
  if (!dragged) {
    door.setAxis("Horizontal", std::clamp(stick.x, -1.0f, 1.0f));
    door.setAxis("Vertical", std::clamp(stick.y, -1.0f, 1.0f));
  }

  // Shooting joins the same set as the on-screen buttons, so mouse and finger together make one
  // press, and the release comes when both have let go.
  if (fire) screenButtons_.insert(kShootButton);
  // Comparing with the last frame's set turns "held" into one press at the start and one release
  // at the end.
  for (const std::string& name : screenButtons_)
    if (!screenButtonsBefore_.count(name)) door.pressButton(name);
  for (const std::string& name : screenButtonsBefore_)
    if (!screenButtons_.count(name)) door.releaseButton(name);
  screenButtonsBefore_ = std::move(screenButtons_);
  // A moved-from set has no promised contents, so it is emptied explicitly.
  screenButtons_.clear();

  // The mouse's axes are the device's own: the virtual input reads them where it has none set,
  // and the free-fly camera reads them directly.
  door.setDeviceAxis("Mouse X", aim.x);
  door.setDeviceAxis("Mouse Y", aim.y);
  door.setDeviceAxis("Mouse ScrollWheel", wheel_ * 0.1f);
  // This tap joins the queue that runWidgetInput() works through below, so it still takes effect
  // in this frame.
  if (escapeTapped_ && backButton_)
    tapByName(*backButton_);
  else if (escapeTapped_)
    door.tapKey("escape");
  if (pointerHeld_) door.pressPointer(0);
  if (!pointerHeld_) door.releasePointer(0);
  std::vector<Touch> touches;
  int id = 0;
  // Touch ids count from 0 in the order of SDL's finger ids, while the movement is looked up by
  // SDL's own id. A finger new in this frame has a delta of zero.
  for (const auto& [finger, position] : fingers_) {
    Touch touch{id++, position, {0, 0}};
    if (auto before = fingersBefore_.find(finger); before != fingersBefore_.end())
      touch.deltaPosition = position - before->second;
    touches.push_back(touch);
  }
  door.setTouches(touches);
  fingersBefore_ = fingers_;

  // Runs after the axes, buttons and touches are set, and after the back button may have queued
  // its tap.
  runWidgetInput(door);
  stickDrags_.clear();
  mouseMotion_ = {0, 0};
  wheel_ = 0;
  escapeTapped_ = false;
}

// Presses, holds and drags of the on-screen widgets, as a finger or the mouse gave them.
void WindowInput::runWidgetInput(replay::InputRecorder& door) {
  // Holds, slides, the ad, the mount key and then taps run in this fixed order. A hold or slide
  // whose control no longer exists is dropped. The door answers with an error text, and an empty
  // one means the action was taken.
  for (const Hold& hold : holds_)
    if (auto control = hold.control.lock()) {
      GameObject& object = control->gameObject();
      const std::string error = hold.down ? door.hold(object) : door.letGo(object);
      if (!error.empty()) logInfo("Window: {}", error);
    }
  holds_.clear();
  for (const Slide& slide : slides_)
    if (auto slider = slide.slider.lock()) door.slide(slider->gameObject(), slide.value);
  slides_.clear();
  if (closeAd_) {
    closeAd_ = false;
    if (door.closeAd().empty()) logInfo("Window: closed the full-screen ad before its end");
  }
  if (mountKey_) {
    // The mount key: whichever of the mount and dismount buttons is showing.
    mountKey_ = false;
    const bool mountShown = door.clickNamed("MountButton").empty();
    // The dismount button is tried only when the mount button refused, so one key press cannot
    // mount and dismount at once.
    if (mountShown || door.clickNamed("DismountButton").empty())
      logInfo("Window: pressed \"{}\"", mountShown ? "MountButton" : "DismountButton");
  }
  for (const Tap& tap : taps_) {
    std::string error;
    if (auto button = tap.button.lock()) {
      // A click may replace the scene the button lives in; keep it alive until it is over.
      const auto object = button->gameObject().shared_from_this();
      error = door.click(*object);
    } else {
      error = door.clickNamed(tap.name);
    }
    if (error.empty())
      logInfo("Window: pressed \"{}\"", tap.name);
    else
      logInfo("Window: \"{}\" did not take the press: {}", tap.name, error);
  }
  taps_.clear();
}

}  // namespace sp::window
