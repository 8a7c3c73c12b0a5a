#pragma once

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/binding.h"
#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

// Where a window draws a widget, on a 1280 by 720 screen that it scales to its own size. A widget
// without an anchor is stacked with the others of its canvas.
struct ScreenLayout {
  // "top-left", "top", "top-right", "left", "center", "right", "bottom-left", "bottom",
  // "bottom-right", or empty for stacked.
  std::string anchor;
  glm::vec2 position{0.0f};  // of the widget's matching corner from the anchor, x right, y down
  glm::vec2 size{0.0f};      // in pixels; 0 takes the widget's natural size

  bool placed() const { return !anchor.empty(); }
};

// The anchor's place on the screen as fractions of its width and height; none for an unknown name.
std::optional<glm::vec2> anchorFraction(std::string_view anchor);

// User-interface widgets keep the state a renderer would draw; headless, tests and scripts read it.
class Text : public Component, public ScreenLayout {
 public:
  std::string text;
  static void describe(TypeBuilder<Text>& t);
};

class Button : public Component, public ScreenLayout {
 public:
  bool interactable = true;
  std::vector<OpBinding> onClick;

  // A player's click: runs the bindings in order when the button can be pressed. Returns the
  // reason it could not, empty when it was pressed.
  std::string click();
  static void describe(TypeBuilder<Button>& t);
};

class Slider : public Component, public ScreenLayout {
 public:
  std::vector<OpBinding> onValueChanged;  // run after each change of a live slider's value

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  void setRange(float min, float max);
  void setValue(float value);  // kept within the range
  static void describe(TypeBuilder<Slider>& t);

 private:
  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
};

class Image : public Component, public ScreenLayout {
 public:
  float fillAmount() const { return fill_; }
  void setFillAmount(float fill);  // kept within 0..1
  static void describe(TypeBuilder<Image>& t);

 private:
  float fill_ = 1;
};

// A drawn line (shot traces); only its enabled flag matters headless.
class LineRenderer : public Component {
 public:
  static void describe(TypeBuilder<LineRenderer>& t);
};

}  // namespace sp
