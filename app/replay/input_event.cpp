/*
 * Applies recorded or live input events to the engine, and translates between live objects and the
 * path texts that name them. applyInput sends each event to the virtual input, the device, a
 * widget or an ad network; only the widget and ad kinds can be refused. A widget is named by its
 * path plus an occurrence number, because several visible objects may share a path. occurrenceOf
 * produces that number and findByPath resolves it, so both must walk the objects in the same order
 * and count by the same visibility test.
 */
#include "app/replay/input_event.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/hold_control.h"
#include "platform/engine/ui.h"
#include "platform/packages/virtual_input.h"
#include "platform/sdk/primary_ad_network.h"
#include "platform/sdk/secondary_ad_network.h"

namespace sp::replay {
namespace {

// Serves both directions of the translation. The count is written out: a new kind needs a row and
// a higher count, and a count above the number of rows would leave entries with a null text for
// kindFromText to compare with.
constexpr std::array<std::pair<InputKind, const char*>, 15> kKindTexts = {{
    {InputKind::Axis, "axis"},
    {InputKind::Press, "press"},
    {InputKind::Release, "release"},
    {InputKind::KeyDown, "key-down"},
    {InputKind::KeyUp, "key-up"},
    {InputKind::KeyTap, "key-tap"},
    {InputKind::PointerDown, "pointer-down"},
    {InputKind::PointerUp, "pointer-up"},
    {InputKind::EngineAxis, "device-axis"},
    {InputKind::Touches, "touches"},
    {InputKind::Click, "click"},
    {InputKind::Hold, "hold"},
    {InputKind::LetGo, "let-go"},
    {InputKind::Slide, "slide"},
    {InputKind::AdClose, "ad-close"},
}};

bool visible(const GameObject& object) {
  return !object.destroyed() && object.activeInHierarchy();
}

// Runs a widget's input with the widget (and the object under it) kept alive: the bindings it
// runs may replace the scene.
template <class Widget, class Act>
std::string onWidget(Engine& engine, const InputEvent& event, const char* what, Act act) {
  GameObject* found = findByPath(engine, event.name, event.occurrence);
  if (!found) return fmt::format("no {} \"{}\" is showing", what, event.name);
  const auto object = found->shared_from_this();
  Widget* widget = object->getComponent<Widget>();
  // A path names an object, not a component, so the object found may lack the widget this kind of
  // input needs.
  if (!widget) return fmt::format("\"{}\" is no {}", event.name, what);
  const auto keep = widget->shared_from_this();
  return act(*widget);
}

// The ad's screen lies outside the game: its button goes to whichever network is showing one.
std::string closeShowingAd(Engine& engine) {
  auto* primary = engine.findSystem<PrimaryAdNetwork>();
  auto* secondary = engine.findSystem<SecondaryAdNetwork>();
  // The secondary network is asked only if the primary closed nothing, so one event closes an ad
  // on one network at most.
  if ((primary && primary->closeShowingAd()) || (secondary && secondary->closeShowingAd()))
    return {};
  return "no full-screen ad is showing";
}

}  // namespace

const char* kindText(InputKind kind) {
  for (const auto& [k, text] : kKindTexts)
    if (k == kind) return text;
  // "?" is in no row of the table, so kindFromText does not read it back.
  return "?";
}

std::optional<InputKind> kindFromText(std::string_view text) {
  for (const auto& [kind, name] : kKindTexts)
    if (text == name) return kind;
  return std::nullopt;
}

bool isWidgetKind(InputKind kind) {
  return kind == InputKind::Click || kind == InputKind::Hold || kind == InputKind::LetGo ||
         kind == InputKind::Slide;
}

std::string objectPath(const GameObject& object) {
  std::vector<const std::string*> names{&object.name()};
  // Names are gathered from the object up to the root, then joined in reverse: Play, Menu, Canvas
  // becomes "Canvas/Menu/Play".
  for (const GameObject* up = object.parent(); up; up = up->parent()) names.push_back(&up->name());
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!path.empty()) path += '/';
    path += **name;
  }
  return path;
}

GameObject* findByPath(const Engine& engine, std::string_view path, int occurrence) {
  int seen = 0;
  for (const auto& object : engine.objects()) {
    // The suffix test is a cheap filter that spares building a path for every object. It is not
    // enough alone: an object "Play" passes it for "Menu/BigPlay", and the full comparison then
    // rejects it.
    if (!visible(*object) || !path.ends_with(object->name()) || objectPath(*object) != path)
      continue;
    // With occurrence 1, the first match compares 0 and raises `seen` to 1, and the second match
    // is returned.
    if (seen++ == occurrence) return object.get();
  }
  return nullptr;
}

int occurrenceOf(const Engine& engine, const GameObject& target) {
  const std::string path = objectPath(target);
  int seen = 0;
  for (const auto& object : engine.objects()) {
    // Tested before visibility, so a hidden target also gets a number: the count of visible
    // namesakes before it. findByPath would resolve that number to another object or to none.
    if (object.get() == &target) return seen;
    if (visible(*object) && object->name() == target.name() && objectPath(*object) == path) ++seen;
  }
  return seen;
}

std::string applyInput(Engine& engine, const InputEvent& event) {
  VirtualInput& input = VirtualInput::of(engine);
  Input& device = engine.input();
  switch (event.kind) {
    case InputKind::Axis:
      input.setAxis(event.name, event.value);
      return {};
    case InputKind::Press:
      input.pressButton(event.name);
      return {};
    case InputKind::Release:
      input.releaseButton(event.name);
      return {};
    case InputKind::KeyDown:
      device.pressKey(event.name);
      return {};
    case InputKind::KeyUp:
      device.releaseKey(event.name);
      return {};
    case InputKind::KeyTap:
      device.tapKey(event.name);
      return {};
    case InputKind::PointerDown:
      device.pressPointer(event.button);
      return {};
    case InputKind::PointerUp:
      device.releasePointer(event.button);
      return {};
    case InputKind::EngineAxis:
      device.setAxis(event.name, event.value);
      return {};
    case InputKind::Touches:
      device.setTouches(event.touches);
      return {};
    case InputKind::Click:
      return onWidget<Button>(engine, event, "on-screen button",
                              [](Button& button) { return button.click(); });
    case InputKind::Hold:
      return onWidget<HoldControl>(engine, event, "hold control",
                                   [](HoldControl& control) { return control.pointerDown(); });
    case InputKind::LetGo:
      return onWidget<HoldControl>(engine, event, "hold control",
                                   [](HoldControl& control) { return control.pointerUp(); });
    case InputKind::Slide:
      return onWidget<Slider>(engine, event, "slider", [&event](Slider& slider) {
        slider.setValue(event.value);
        return std::string();
      });
    case InputKind::AdClose:
      return closeShowingAd(engine);
  }
  // Reached only by a value that is none of the enumerators above.
  return "unknown input";
}

}  // namespace sp::replay
