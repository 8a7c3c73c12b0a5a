#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sp {
class Engine;
class GameObject;
class Image;
class Joystick;
class Slider;
class Text;
}  // namespace sp

namespace sp::window {

class WindowInput;

// Draws the scene's widgets with ImGui where their layout puts them (stacked per canvas when they
// have none); only objects active in the hierarchy show, so hidden panels stay hidden. Presses go
// to the window input, never straight into the game.
class WidgetLayer {
 public:
  void draw(Engine& engine, WindowInput& input, glm::vec2 screen);
  // The centre of the visible button or control of that name as last drawn.
  std::optional<glm::vec2> centreOf(std::string_view name) const;
  // A control drawn beside the scene's widgets (the ads' close button), for scripted clicks.
  void addCentre(std::string name, glm::vec2 centre) { centres_[std::move(name)] = centre; }
  // Whether the mouse is on a widget (so the game should not see it).
  bool mouseOnWidgets() const;

 private:
  struct Cursor {
    glm::vec2 at{0.0f};
    float top = 0;
    float bottom = 0;
    float columnWidth = 0;
  };
  void drawObject(GameObject& object, Cursor& cursor, WindowInput& input);
  // Each kind of widget; each returns the rectangle (x, y, width, height) it took.
  glm::vec4 drawStick(const GameObject& object, const Joystick& stick, Cursor& cursor,
                      WindowInput& input);
  glm::vec4 drawPressable(GameObject& object, Cursor& cursor, WindowInput& input);
  glm::vec4 drawSlider(const GameObject& object, Slider& slider, Cursor& cursor,
                       WindowInput& input);
  glm::vec4 drawImage(const GameObject& object, const Image& image, Cursor& cursor);
  glm::vec4 drawText(const GameObject& object, const Text& text, Cursor& cursor);
  // A dark box behind the placed widgets of a dialog panel.
  void drawBackdrop(const GameObject& panel);
  // The rectangle (x, y, width, height) of an item of natural size `natural`.
  glm::vec4 place(const GameObject& object, glm::vec2 natural, Cursor& cursor) const;

  glm::vec2 screen_{1280, 720};
  float scale_ = 1;
  bool inDialog_ = false;  // drawing inside a dialog's backdrop
  std::map<std::string, glm::vec2, std::less<>> centres_;
};

}  // namespace sp::window
