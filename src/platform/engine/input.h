#pragma once

#include <glm/vec2.hpp>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

struct Touch {
  int id = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // movement since the last frame
};

// Input state that scripts, the autopilot or a window feed before a frame. "Down" and "up" last
// for the frame that follows the change.
class Input {
 public:
  // Keys by name: "escape", "left", "right", "up", "down", and any other the game asks for.
  void pressKey(const std::string& key);
  void releaseKey(const std::string& key);
  // Pressed and released within one frame.
  void tapKey(const std::string& key);
  bool key(std::string_view name) const { return contains(keysHeld_, name); }
  bool keyDown(std::string_view name) const { return contains(keysDown_, name); }
  bool keyUp(std::string_view name) const { return contains(keysUp_, name); }

  void pressPointer(int button);
  void releasePointer(int button);
  bool pointer(int button) const { return valid(button) && pointerHeld_[button]; }
  bool pointerDown(int button) const { return valid(button) && pointerDown_[button]; }
  bool pointerUp(int button) const { return valid(button) && pointerUp_[button]; }
  // Where the pointer is on the screen, in pixels from the bottom-left corner (as touches are).
  void setPointerPosition(glm::vec2 position) { pointerPosition_ = position; }
  glm::vec2 pointerPosition() const { return pointerPosition_; }

  void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  const std::vector<Touch>& touches() const { return touches_; }

  // Engine axes such as "Mouse X", "Mouse Y", "Mouse ScrollWheel"; 0 when never set.
  void setAxis(const std::string& name, float value) { axes_[name] = value; }
  float axis(std::string_view name) const;

  // Called by the engine after each frame: one-frame changes are over.
  void endFrame();

 private:
  static bool valid(int button) { return button >= 0 && button < 3; }
  static bool contains(const std::set<std::string, std::less<>>& keys, std::string_view name) {
    return keys.find(name) != keys.end();
  }

  std::set<std::string, std::less<>> keysHeld_, keysDown_, keysUp_;
  std::set<std::string, std::less<>> tapped_;
  bool pointerHeld_[3] = {};
  bool pointerDown_[3] = {};
  bool pointerUp_[3] = {};
  glm::vec2 pointerPosition_{0.0f};
  std::vector<Touch> touches_;
  std::map<std::string, float, std::less<>> axes_;
};

}  // namespace sp
