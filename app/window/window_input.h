#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sp {
class Button;
class HoldControl;
class Slider;
}  // namespace sp

namespace sp::replay {
class InputRecorder;
}

namespace sp::window {

// Turns what the person at the window does (keyboard, mouse, gamepad, fingers and the on-screen
// controls) into the game's input, once per frame in feed(), all through the replay's input door:
// the stick goes to the virtual input's axes, shooting to its "RT" button, taps to the buttons'
// clicks, and the mouse's axes, the back key, the pointer and the fingers to the device's input,
// which the game reads for them.
class WindowInput {
 public:
  // `mouseOnWidgets`, `keyboardOnWidgets`: the on-screen widgets have them, the game does not.
  void handle(const SDL_Event& event, bool mouseOnWidgets, bool keyboardOnWidgets);

  // The window's size in pixels, where fingers are placed.
  void setScreen(glm::ivec2 size);
  // Where the fingers touch the screen now, in window pixels from the top-left corner: the
  // on-screen stick and hold buttons follow every finger, so a thumb can steer while another
  // fires.
  std::vector<glm::vec2> fingersOnScreen() const;
  // The right mouse button, held on the scene: it holds the aim button, as a thumb would.
  bool aimHeld() const { return aimHeld_; }

  // From the on-screen controls drawn this frame.
  void dragStick(const std::string& horizontalAxis, const std::string& verticalAxis,
                 glm::vec2 value);
  void holdScreenButton(const std::string& name);  // held this frame
  void tap(std::weak_ptr<Button> button, std::string name);
  void tapByName(std::string name);  // the visible button of that name

  void hold(std::weak_ptr<HoldControl> control, bool down);
  void closeAd();  // the full-screen ad's close or skip button
  void slide(std::weak_ptr<Slider> slider, float value);
  // What Esc and the gamepad's B press: an on-screen button (so a replay keeps it), else the
  // device's escape key.
  void setBackButton(std::optional<std::string> name) { backButton_ = std::move(name); }
  // In a running mission the pointer is captured and the mouse turns the camera; over a dialog
  // or in a menu it is free, and in a mission the camera then stays where it is.
  void setPointerForGame(bool forGame, bool inMission);
  bool pointerCaptured() const { return captured_; }
  // A window that only watches (a replay) never takes the pointer.
  void allowPointerCapture(bool allowed) { captureAllowed_ = allowed; }

  // Hands this frame's input to the game through `door`, which records it when asked.
  void feed(replay::InputRecorder& door);

 private:
  struct StickDrag {
    std::string horizontal, vertical;
    glm::vec2 value{0.0f};
  };
  struct Tap {
    std::weak_ptr<Button> button;
    std::string name;
  };

  struct Hold {
    std::weak_ptr<HoldControl> control;
    bool down = false;
  };
  struct Slide {
    std::weak_ptr<Slider> slider;
    float value = 0;
  };

  glm::vec2 keyboardStick() const;
  void runWidgetInput(replay::InputRecorder& door);
  void openGamepads();

  std::set<SDL_Keycode> keysHeld_;
  glm::vec2 mouseMotion_{0.0f};
  float wheel_ = 0;
  bool fireHeld_ = false;  // left mouse button on the scene or the space bar
  bool pointerHeld_ = false;
  bool aimHeld_ = false;
  bool escapeTapped_ = false;
  bool gamepadMountHeld_ = false;
  bool gamepadBackHeld_ = false;
  std::optional<std::string> backButton_;
  bool captured_ = false;
  bool captureAllowed_ = true;
  bool inMission_ = false;
  bool closeAd_ = false;
  bool mountKey_ = false;  // E or the gamepad's Y: mount or dismount, whichever shows
  std::map<SDL_FingerID, glm::vec2> fingers_, fingersBefore_;
  std::vector<SDL_GameController*> gamepads_;
  std::vector<StickDrag> stickDrags_;
  std::set<std::string> screenButtons_, screenButtonsBefore_;
  std::vector<Tap> taps_;
  std::vector<Hold> holds_;
  std::vector<Slide> slides_;
  glm::ivec2 screen_{1280, 720};
};

}  // namespace sp::window
