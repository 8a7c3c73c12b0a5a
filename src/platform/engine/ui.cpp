/*
 * Gives the screen widgets their behaviour and registers each one by name with the fields a scene
 * may set. Button::click and Slider::setValue are where a widget acts on the game: each runs the
 * bindings attached to it and holds a shared reference to itself meanwhile. The remaining widgets
 * store state for others to read. Ranges are enforced in the setters, and describe() sends slider
 * and fill values through those setters, so loaded values obey the same limits.
 */
#include "platform/engine/ui.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/screen_layout_fields.h"

namespace sp {

void Text::describe(TypeBuilder<Text>& t) {
  t.field("text", &Text::text);
  describeLayout(t);
}

std::string Button::click() {
  if (!gameObject().activeInHierarchy())
    return fmt::format("button \"{}\" is hidden", gameObject().name());
  if (!enabled()) return fmt::format("button \"{}\" is disabled", gameObject().name());
  if (!interactable) return fmt::format("button \"{}\" is not interactable", gameObject().name());
  // A binding may replace the scene; keep this button and its bindings alive until the end.
  const auto self = shared_from_this();
  // The owner is held too, since the log line below still reads its name after a binding has run.
  const auto owner = gameObject().shared_from_this();
  // Looping over a copy lets a binding change onClick without invalidating the iteration. A
  // failing binding is logged and the next one still runs, so an empty result means "pressed", not
  // "every binding succeeded".
  const auto bindings = onClick;
  for (const auto& binding : bindings)
    if (auto error = binding.run(); !error.empty())
      logError("Button \"{}\": {}", owner->name(), error);
  return {};
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable);
  t.field("onClick", &Button::onClick);
  describeLayout(t);
}

// Takes the bounds in either order and moves the value inside them without running onValueChanged:
// at value 0.2, setRange(1, 0.5) gives the range 0.5 to 1 and the value 0.5.
void Slider::setRange(float min, float max) {
  min_ = std::min(min, max);
  max_ = std::max(min, max);
  value_ = std::clamp(value_, min_, max_);
}

void Slider::setValue(float value) {
  const float previous = value_;
  // The comparison below uses the clamped value, so setValue(5) on a 0..1 slider already at 1 runs
  // no bindings.
  value_ = std::clamp(value, min_, max_);
  // A scene file's value is only the starting state; a live slider reports every change.
  if (value_ != previous && isActiveAndEnabled()) {
    const auto self = shared_from_this();
    runBindings(onValueChanged, gameObject().name());
  }
}

void Slider::describe(TypeBuilder<Slider>& t) {
  // The range comes before the value so a scene file's value is clamped to its own range.
  t.property<float>(
      "minValue", [](const Slider& s) { return s.min_; },
      [](Slider& s, const float& v) { s.setRange(v, std::max(v, s.max_)); });
  // One bound may push the other: minValue 5 on the default 0..1 gives 5..5, and maxValue 10 then
  // widens it to 5..10.
  t.property<float>(
      "maxValue", [](const Slider& s) { return s.max_; },
      [](Slider& s, const float& v) { s.setRange(std::min(v, s.min_), v); });
  t.property<float>(
      "value", [](const Slider& s) { return s.value_; },
      [](Slider& s, const float& v) { s.setValue(v); });
  t.field("onValueChanged", &Slider::onValueChanged);
  describeLayout(t);
}

void Image::setFillAmount(float fill) {
  fill_ = std::clamp(fill, 0.0f, 1.0f);
}

void Image::describe(TypeBuilder<Image>& t) {
  t.property<float>(
      "fillAmount", [](const Image& i) { return i.fill_; },
      [](Image& i, const float& v) { i.setFillAmount(v); });
  describeLayout(t);
}

void LineRenderer::describe(TypeBuilder<LineRenderer>&) {}

namespace {
const AutoRegister<Text> textType("Text");
const AutoRegister<Button> buttonType("Button");
const AutoRegister<Slider> sliderType("Slider");
const AutoRegister<Image> imageType("Image");
const AutoRegister<LineRenderer> lineType("LineRenderer");
}  // namespace

}  // namespace sp
