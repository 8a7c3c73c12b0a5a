#include "app/window/widget_layer.h"

#include <imgui.h>

#include <glm/geometric.hpp>

#include <algorithm>

#include "app/window/window_input.h"
#include "platform/engine/engine.h"
#include "platform/engine/hold_control.h"
#include "platform/engine/ui.h"
#include "platform/packages/virtual_input.h"

namespace sp::window {
namespace {

constexpr glm::vec2 kReference{1280, 720};
constexpr float kStackWidth = 230, kGap = 6, kIndent = 14, kStickRadius = 70;

bool hasWidget(const GameObject& object) {
  return object.getComponent<Text>() || object.getComponent<Button>() ||
         object.getComponent<Slider>() || object.getComponent<Image>() ||
         object.getComponent<OnScreenButton>() || object.getComponent<HoldControl>() ||
         object.getComponent<Joystick>();
}

bool showsWidgets(const GameObject& object) {
  if (!object.activeInHierarchy() || object.destroyed()) return false;
  if (hasWidget(object)) return true;
  return std::any_of(object.children().begin(), object.children().end(),
                     [](const GameObject* child) { return showsWidgets(*child); });
}

// The layout of the object's widget: the first widget with an anchor.
const ScreenLayout* layoutOf(const GameObject& object) {
  const ScreenLayout* layouts[] = {
      object.getComponent<Button>(),      object.getComponent<OnScreenButton>(),
      object.getComponent<HoldControl>(), object.getComponent<Joystick>(),
      object.getComponent<Slider>(),      object.getComponent<Image>(),
      object.getComponent<Text>()};
  for (const ScreenLayout* layout : layouts)
    if (layout && layout->placed()) return layout;
  return nullptr;
}

// A control's name as words: "PauseRestartButton" reads "Pause Restart".
std::string wordsOf(std::string name) {
  for (std::string_view suffix : {"Button", "Btn"})
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
      name.resize(name.size() - suffix.size());
      break;
    }
  std::string words;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i > 0 && c >= 'A' && c <= 'Z' && !(name[i - 1] >= 'A' && name[i - 1] <= 'Z')) words += ' ';
    words += c;
  }
  return words;
}

std::string labelOf(const GameObject& object) {
  if (const Text* text = object.getComponent<Text>(); text && !text->text.empty())
    return text->text;
  for (const GameObject* child : object.children())
    if (const Text* text = child->getComponent<Text>();
        text && child->activeInHierarchy() && !text->text.empty())
      return text->text;
  return wordsOf(object.name());
}

// Whether every widget showing under the object (itself included) has a layout, and all of them
// are centred: such a panel is a dialog over the screen.
struct PanelShape {
  bool anyStacked = false;
  bool allCentred = true;
};

void shapeOf(const GameObject& object, PanelShape& shape) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  if (hasWidget(object)) {
    const ScreenLayout* layout = layoutOf(object);
    if (!layout) shape.anyStacked = true;
    if (!layout || layout->anchor != "center") shape.allCentred = false;
  }
  for (const GameObject* child : object.children()) shapeOf(*child, shape);
}

template <class T>
std::weak_ptr<T> weakOf(T& component) {
  return std::static_pointer_cast<T>(component.shared_from_this());
}

ImVec2 im(glm::vec2 v) {
  return {v.x, v.y};
}

}  // namespace

bool WidgetLayer::mouseOnWidgets() const {
  return ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
}

std::optional<glm::vec2> WidgetLayer::centreOf(std::string_view name) const {
  const auto found = centres_.find(name);
  if (found == centres_.end()) return std::nullopt;
  return found->second;
}

glm::vec4 WidgetLayer::place(const GameObject& object, glm::vec2 natural, Cursor& cursor) const {
  if (const ScreenLayout* layout = layoutOf(object)) {
    const glm::vec2 fraction = anchorFraction(layout->anchor).value_or(glm::vec2(0));
    const glm::vec2 size(layout->size.x > 0 ? layout->size.x * scale_ : natural.x,
                         layout->size.y > 0 ? layout->size.y * scale_ : natural.y);
    const glm::vec2 at = fraction * screen_ + layout->position * scale_ - fraction * size;
    return {at, size};
  }
  // Stacked: down the canvas's column, on to a new column at the bottom of the screen.
  if (cursor.at.y + natural.y > cursor.bottom && cursor.at.y > cursor.top) {
    cursor.at = {cursor.at.x + cursor.columnWidth + kGap, cursor.top};
  }
  const glm::vec4 rect(cursor.at, natural);
  cursor.at.y += natural.y + kGap * scale_;
  return rect;
}

void WidgetLayer::draw(Engine& engine, WindowInput& input, glm::vec2 screen) {
  screen_ = screen;
  scale_ = std::min(screen.x / kReference.x, screen.y / kReference.y);
  ImGui::GetIO().FontGlobalScale = std::clamp(scale_ * 1.4f, 0.8f, 3.0f);
  centres_.clear();
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize(im(screen));
  constexpr ImGuiWindowFlags kFlags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
      ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoSavedSettings |
      ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing;
  ImGui::Begin("##widgets", nullptr, kFlags);
  Cursor cursor;
  cursor.top = 12 * scale_;
  cursor.bottom = screen.y - 12 * scale_;
  cursor.columnWidth = kStackWidth * scale_;
  cursor.at = {12 * scale_, cursor.top};
  // Each canvas (a top object with widgets under it) stacks in its own column.
  for (const auto& object : engine.objects()) {
    if (object->parent() || !showsWidgets(*object)) continue;
    const float before = cursor.at.x;
    drawObject(*object, cursor, input);
    // A canvas that stacked nothing leaves the column to the next.
    if (cursor.at.y > cursor.top || cursor.at.x > before)
      cursor.at = {cursor.at.x + cursor.columnWidth + kGap, cursor.top};
  }
  ImGui::End();
}

void WidgetLayer::drawBackdrop(const GameObject& panel) {
  glm::vec2 low(screen_), high(0.0f);
  Cursor unused;
  auto grow = [&](const GameObject& object, auto& self) -> void {
    if (!object.activeInHierarchy()) return;
    if (const ScreenLayout* layout = layoutOf(object)) {
      const glm::vec4 rect = place(object, layout->size * scale_, unused);
      low = glm::min(low, glm::vec2(rect.x, rect.y));
      high = glm::max(high, glm::vec2(rect.x + rect.z, rect.y + rect.w));
    }
    for (const GameObject* child : object.children()) self(*child, self);
  };
  grow(panel, grow);
  if (high.x <= low.x || high.y <= low.y) return;
  const float pad = 28 * scale_;
  ImGui::GetWindowDrawList()->AddRectFilled({low.x - pad, low.y - pad},
                                            {high.x + pad, high.y + pad}, IM_COL32(32, 38, 54, 255),
                                            10 * scale_);
  // The dialog holds the pointer: what lies beneath cannot be pressed through it.
  ImGui::SetCursorScreenPos({low.x - pad, low.y - pad});
  ImGui::InvisibleButton("backdrop", {high.x - low.x + 2 * pad, high.y - low.y + 2 * pad});
  ImGui::SetItemAllowOverlap();
}

glm::vec4 WidgetLayer::drawStick(const GameObject& object, const Joystick& stick, Cursor& cursor,
                                 WindowInput& input) {
  const float diameter = 2 * kStickRadius * scale_;
  // Without a layout the stick sits in the bottom-left corner, where a thumb finds it.
  const glm::vec4 rect =
      layoutOf(object)
          ? place(object, glm::vec2(diameter), cursor)
          : glm::vec4(24 * scale_, screen_.y - diameter - 24 * scale_, diameter, diameter);
  ImGui::SetCursorScreenPos({rect.x, rect.y});
  ImGui::InvisibleButton("stick", {rect.z, rect.w});
  const glm::vec2 centre(rect.x + rect.z / 2, rect.y + rect.w / 2);
  const float radius = rect.z / 2;
  glm::vec2 knob(0.0f);
  if (ImGui::IsItemActive()) {
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    knob = (glm::vec2(mouse.x, mouse.y) - centre) / radius;
    if (glm::length(knob) > 1) knob = glm::normalize(knob);
    input.dragStick(stick.horizontalAxis, stick.verticalAxis, {knob.x, -knob.y});
  } else if (ImGui::IsItemDeactivated()) {
    input.dragStick(stick.horizontalAxis, stick.verticalAxis, {0, 0});
  }
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddCircleFilled(im(centre), radius, IM_COL32(20, 20, 20, 90), 32);
  draw->AddCircle(im(centre), radius, IM_COL32(255, 255, 255, 160), 32, 2);
  draw->AddCircleFilled(im(centre + knob * radius * 0.6f), radius * 0.35f,
                        IM_COL32(255, 255, 255, 170), 24);
  return rect;
}

glm::vec4 WidgetLayer::drawPressable(GameObject& object, Cursor& cursor, WindowInput& input) {
  Button* button = object.getComponent<Button>();
  const OnScreenButton* screenButton = object.getComponent<OnScreenButton>();
  HoldControl* hold = object.getComponent<HoldControl>();
  const std::string label = labelOf(object);
  const ImVec2 textSize = ImGui::CalcTextSize(label.c_str());
  const glm::vec2 natural(std::max(cursor.columnWidth, textSize.x + 16),
                          ImGui::GetFrameHeight() * 1.3f);
  const glm::vec4 rect = place(object, natural, cursor);
  ImGui::SetCursorScreenPos({rect.x, rect.y});
  const bool live = !button || (button->enabled() && button->interactable);
  if (!live) ImGui::BeginDisabled();
  const bool clicked = ImGui::Button(label.c_str(), {rect.z, rect.w});
  // A button drawn later lies on top and takes the pointer.
  ImGui::SetItemAllowOverlap();
  if (!live) ImGui::EndDisabled();
  if (clicked && button) input.tap(weakOf(*button), object.name());
  if (screenButton && ImGui::IsItemActive()) input.holdScreenButton(screenButton->buttonName);
  if (hold && ImGui::IsItemActivated()) input.hold(weakOf(*hold), true);
  if (hold && ImGui::IsItemDeactivated()) input.hold(weakOf(*hold), false);
  return rect;
}

glm::vec4 WidgetLayer::drawSlider(const GameObject& object, Slider& slider, Cursor& cursor,
                                  WindowInput& input) {
  const glm::vec4 rect = place(object, {cursor.columnWidth, ImGui::GetFrameHeight()}, cursor);
  ImGui::SetCursorScreenPos({rect.x, rect.y});
  ImGui::SetNextItemWidth(rect.z);
  // A slider that reports its changes is a control; the others are gauges.
  if (!slider.onValueChanged.empty()) {
    float value = slider.value();
    // The name is scene data: a "%" in it is shown, not read as a format.
    std::string format;
    for (const char c : wordsOf(object.name()))
      format += c == '%' ? std::string("%%") : std::string(1, c);
    format += " %.2f";
    if (ImGui::SliderFloat("##slider", &value, slider.minValue(), slider.maxValue(),
                           format.c_str()))
      input.slide(weakOf(slider), value);
  } else {
    const float span = slider.maxValue() - slider.minValue();
    const float fraction = span > 0 ? (slider.value() - slider.minValue()) / span : 0;
    ImGui::ProgressBar(fraction, {rect.z, rect.w}, object.name().c_str());
  }
  return rect;
}

glm::vec4 WidgetLayer::drawImage(const GameObject& object, const Image& image, Cursor& cursor) {
  const Text* text = object.getComponent<Text>();
  const std::string label = text && !text->text.empty() ? text->text : object.name();
  const glm::vec4 rect = place(object, {cursor.columnWidth, ImGui::GetFrameHeight()}, cursor);
  ImGui::SetCursorScreenPos({rect.x, rect.y});
  if (image.fillAmount() < 1.0f || !object.children().empty()) {
    ImGui::ProgressBar(image.fillAmount(), {rect.z, rect.w}, label.c_str());
    return rect;
  }
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled({rect.x, rect.y}, {rect.x + rect.z, rect.y + rect.w},
                      IM_COL32(40, 50, 70, 150), 4);
  if (ImGui::CalcTextSize(label.c_str()).x + 12 < rect.z)
    draw->AddText({rect.x + 6, rect.y + (rect.w - ImGui::GetFontSize()) / 2},
                  IM_COL32(230, 230, 230, 255), label.c_str());
  return rect;
}

glm::vec4 WidgetLayer::drawText(const GameObject& object, const Text& text, Cursor& cursor) {
  const ImVec2 size = ImGui::CalcTextSize(text.text.c_str(), nullptr, false, cursor.columnWidth);
  const glm::vec4 rect =
      place(object, {cursor.columnWidth, std::max(size.y, ImGui::GetFontSize())}, cursor);
  const float line = ImGui::CalcTextSize(text.text.c_str()).x;
  // Placed text sits centred in its box when it fits on one line.
  const float inset = layoutOf(object) && line < rect.z ? (rect.z - line) / 2 : 0;
  ImGui::SetCursorScreenPos({rect.x + inset, rect.y});
  ImGui::PushTextWrapPos(rect.x + rect.z);
  ImGui::TextUnformatted(text.text.c_str());
  ImGui::PopTextWrapPos();
  return rect;
}

void WidgetLayer::drawObject(GameObject& object, Cursor& cursor, WindowInput& input) {
  if (!showsWidgets(object)) return;
  ImGui::PushID(static_cast<int>(object.serial()));
  glm::vec4 rect(0.0f);
  bool dialog = false;
  if (const Joystick* stick = object.getComponent<Joystick>()) {
    rect = drawStick(object, *stick, cursor, input);
  } else if (object.getComponent<Button>() || object.getComponent<OnScreenButton>() ||
             object.getComponent<HoldControl>()) {
    rect = drawPressable(object, cursor, input);
  } else if (Slider* slider = object.getComponent<Slider>()) {
    rect = drawSlider(object, *slider, cursor, input);
  } else if (const Image* image = object.getComponent<Image>()) {
    rect = drawImage(object, *image, cursor);
  } else if (const Text* text = object.getComponent<Text>()) {
    rect = drawText(object, *text, cursor);
  } else {
    // A panel: its name over its stacked children, or a backdrop behind a centred dialog.
    PanelShape shape;
    shapeOf(object, shape);
    if (shape.anyStacked) {
      rect = place(object, {cursor.columnWidth, ImGui::GetFontSize()}, cursor);
      ImGui::SetCursorScreenPos({rect.x, rect.y});
      ImGui::TextDisabled("%s", object.name().c_str());
    } else if (shape.allCentred && object.parent() && !inDialog_) {
      drawBackdrop(object);
      dialog = true;
    }
  }
  if (hasWidget(object))
    centres_.emplace(object.name(), glm::vec2(rect.x + rect.z / 2, rect.y + rect.w / 2));

  // Children stack under the object, indented; under a placed widget they stack inside it.
  Cursor inner = cursor;
  if (layoutOf(object)) {
    inner.at = {rect.x + kIndent * scale_, rect.y + rect.w + kGap};
    inner.top = inner.at.y;
  } else {
    inner.at.x += kIndent * scale_;
    inner.columnWidth = std::max(40.0f, cursor.columnWidth - kIndent * scale_);
  }
  if (dialog) inDialog_ = true;
  for (GameObject* child : object.children()) drawObject(*child, inner, input);
  if (dialog) inDialog_ = false;
  if (!layoutOf(object)) {
    cursor.at.y = std::max(cursor.at.y, inner.at.y);
    cursor.at.x = std::max(cursor.at.x, inner.at.x - kIndent * scale_);
  }
  ImGui::PopID();
}

}  // namespace sp::window
