#pragma once

#include <string>
#include <vector>

#include "platform/engine/binding.h"
#include "platform/engine/component.h"
#include "platform/engine/screen_layout.h"

namespace sp {

template <class T>
class TypeBuilder;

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
