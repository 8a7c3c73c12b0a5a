#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/hud.h"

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
// have none; over their object in the 3D view for the "world" anchor), with the heads-up display
// beneath them; only objects active in the hierarchy show, so hidden panels stay hidden. A panel
// whose widgets are all centred is a dialog: it is drawn over everything else (the one shown last
// on top) on a dimmed screen, and takes the pointer from all that lies beneath. Presses go to the
// window input, never straight into the game.
class WidgetLayer {
 public:
  void draw(Engine& engine, WindowInput& input, glm::vec2 screen);
  // The centre of the visible button or control of that name as last drawn.
  std::optional<glm::vec2> centreOf(std::string_view name) const;
  // A control drawn beside the scene's widgets (the ads' close button), for scripted clicks.
  void addCentre(std::string name, glm::vec2 centre) { centres_[std::move(name)] = centre; }
  // Whether the mouse is on a widget (so the game should not see it).
  bool mouseOnWidgets() const;
  // Whether a dialog is showing (the pointer is then the player's, not the game's).
  bool dialogShown() const { return !dialogsSince_.empty(); }
  const Hud& hud() const { return hud_; }
  // Every word the widgets showed in the last frame: labels, texts and captions.
  const std::vector<std::string>& wordsShown() const { return wordsShown_; }
  // The on-screen button that goes back from what is showing (Esc, the gamepad's B): a button of
  // the dialog on top, else the screen's pause or back button; none when nothing goes back.
  std::optional<std::string> backButton() const;
  // Whether the pointer belongs to the game: in a running mission with no dialog over it.
  bool pointerForGame() const { return pointerForGame_; }

 private:
  struct Cursor {
    glm::vec2 at{0.0f};
    float top = 0;
    float bottom = 0;
    float columnWidth = 0;
  };
  // A level button's look on the level grid.
  enum class LevelMark { Open, Locked, Finished };

  void drawObject(GameObject& object, Cursor& cursor, WindowInput& input);
  void drawChildren(GameObject& object, const glm::vec4& rect, Cursor& cursor, WindowInput& input);
  void drawDialogs(WindowInput& input);
  void markLevels(Engine& engine);
  // Each kind of widget; each returns the rectangle (x, y, width, height) it took.
  glm::vec4 drawStick(const GameObject& object, const Joystick& stick, Cursor& cursor,
                      WindowInput& input);
  glm::vec4 drawPressable(GameObject& object, Cursor& cursor, WindowInput& input);
  glm::vec4 drawSlider(const GameObject& object, Slider& slider, Cursor& cursor,
                       WindowInput& input);
  glm::vec4 drawImage(const GameObject& object, const Image& image, Cursor& cursor);
  glm::vec4 drawText(const GameObject& object, const Text& text, Cursor& cursor);
  void drawGauge(const GameObject& object, const Text& text, const glm::vec4& rect);
  // The dimmed screen and a dark box behind the placed widgets of a dialog panel.
  void drawBackdrop(const GameObject& panel);
  void drawTile(const GameObject& tile);
  glm::vec4 drawWorldBar(const GameObject& object, const Slider& slider);
  // The rectangle (x, y, width, height) of an item of natural size `natural`.
  glm::vec4 place(const GameObject& object, glm::vec2 natural, Cursor& cursor) const;

  glm::vec2 screen_{1280, 720};
  float scale_ = 1;
  glm::mat4 viewProjection_{0.0f};
  Hud hud_;
  std::vector<GameObject*> pendingDialogs_;
  // The frame each showing dialog was first seen, by object serial: the newest lies on top.
  std::map<std::uint64_t, long long> dialogsSince_;
  long long frame_ = 0;
  std::map<std::uint64_t, LevelMark> levelMarks_;
  std::vector<std::string> screenButtons_, topDialogButtons_;
  std::vector<std::string>* buttonsDrawn_ = &screenButtons_;
  bool pointerForGame_ = false;
  // The sticks and hold buttons a finger held last frame, by object serial.
  std::set<std::uint64_t> fingered_, fingeredBefore_;
  std::vector<std::string> wordsShown_;
  std::map<std::string, glm::vec2, std::less<>> centres_;
};

}  // namespace sp::window
