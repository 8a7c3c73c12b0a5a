/*
 * Draws the scene's interface objects with ImGui and passes what the player does with them to
 * WindowInput. Each frame draw works out the scale, clears the records of the last frame, marks
 * the levels and walks the top objects through drawObject, which picks one drawing method per
 * object and then recurses into its children. Dialogs met on the way are queued and drawn
 * afterwards by drawDialogs. Nearly every widget gets its rectangle from place, either from its
 * layout or from a Cursor stacking down a column. The centres, button names and words gathered
 * while drawing describe that frame only.
 */
#include "app/window/widget_layer.h"

#include <imgui.h>

#include <glm/geometric.hpp>

#include <algorithm>

#include "app/window/widget_icons.h"
#include "app/window/widget_style.h"
#include "app/window/window_input.h"
#include "menus/level_selection.h"
#include "mission/timer.h"
#include "platform/engine/engine.h"
#include "platform/engine/hold_control.h"
#include "platform/engine/ui.h"
#include "platform/packages/daily_rewards_window.h"
#include "platform/packages/virtual_input.h"
#include "platform/store/key_value_store.h"
#include "state/game_constants.h"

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

// An inactive or destroyed object hides its whole subtree, so children are looked at only while
// the parent is live.
bool showsWidgets(const GameObject& object) {
  if (!object.activeInHierarchy() || object.destroyed()) return false;
  if (hasWidget(object)) return true;
  return std::any_of(object.children().begin(), object.children().end(),
                     [](const GameObject* child) { return showsWidgets(*child); });
}

// The layout of the object's widget: the first widget with an anchor.
const ScreenLayout* layoutOf(const GameObject& object) {
  // The order decides when an object has several widgets, and unplaced layouts are passed over: an
  // unplaced Button beside a placed Text takes the Text's layout.
  const ScreenLayout* layouts[] = {
      object.getComponent<Button>(),      object.getComponent<OnScreenButton>(),
      object.getComponent<HoldControl>(), object.getComponent<Joystick>(),
      object.getComponent<Slider>(),      object.getComponent<Image>(),
      object.getComponent<Text>()};
  for (const ScreenLayout* layout : layouts)
    if (layout && layout->placed()) return layout;
  return nullptr;
}

// A button's words: its own text, else a text on a child showing, else its layout's label; never
// its object's name.
std::string labelOf(const GameObject& object, const ScreenLayout* layout) {
  if (const Text* text = object.getComponent<Text>(); text && !text->text.empty())
    return text->text;
  for (const GameObject* child : object.children())
    if (const Text* text = child->getComponent<Text>();
        text && child->activeInHierarchy() && !text->text.empty())
      return text->text;
  return layout ? layout->label : std::string();
}

// Whether every widget showing under the object (itself included) has a layout, and all of them
// are centred: such a panel is a dialog over the screen.
struct PanelShape {
  bool anyStacked = false;
  bool allCentred = true;
  // Needed because allCentred starts out true: without it a panel showing no widgets at all would
  // pass as centred.
  bool any = false;
  bool caption = false;
  bool pressable = false;
};

void shapeOf(const GameObject& object, PanelShape& shape) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  if (hasWidget(object)) {
    const ScreenLayout* layout = layoutOf(object);
    // A widget without a layout is stacked in a column, so it rules out a dialog by itself.
    if (!layout) shape.anyStacked = true;
    if (!layout || layout->anchor != "center") shape.allCentred = false;
    shape.any = true;
    shape.caption =
        shape.caption || (object.getComponent<Text>() && !object.getComponent<Button>());
    shape.pressable = shape.pressable || object.getComponent<Button>();
  }
  for (const GameObject* child : object.children()) shapeOf(*child, shape);
}

// A dialog: a panel whose widgets are all centred, with a caption of its own (a text that is not
// a button's) and a button to answer it (so neither a grid of buttons in mid-screen nor a tile of
// texts is one), or a screen of its own (a top object, such as a loading panel) over the others.
bool isDialog(const GameObject& object) {
  // An object that is itself a widget is never a dialog. Under a canvas, a centred text with a
  // centred button passes the test below, while four centred buttons without a text do not.
  if (hasWidget(object)) return false;
  PanelShape shape;
  shapeOf(object, shape);
  return shape.any && shape.allCentred && !shape.anyStacked &&
         ((shape.caption && shape.pressable) || !object.parent());
}

template <class T>
std::weak_ptr<T> weakOf(T& component) {
  // shared_from_this needs the component to be owned by a shared_ptr already. The weak pointer
  // made here does not keep the component alive.
  return std::static_pointer_cast<T>(component.shared_from_this());
}

ImVec2 im(glm::vec2 v) {
  return {v.x, v.y};
}

constexpr const char* kAimButton = "AimButton";  // the right mouse button holds it
// A reach of 1.4 on a ring of radius 70 accepts a finger up to 98 pixels from the centre.
constexpr float kStickReach = 1.4f;  // a thumb a little off the stick's ring still steers

std::optional<glm::vec2> fingerIn(const WindowInput& input, glm::vec2 centre, float radius) {
  for (const glm::vec2 finger : input.fingersOnScreen())
    if (glm::distance(finger, centre) <= radius) return finger;
  return std::nullopt;
}

bool fingerOn(const WindowInput& input, const glm::vec4& rect) {
  for (const glm::vec2 finger : input.fingersOnScreen())
    if (finger.x >= rect.x && finger.y >= rect.y && finger.x <= rect.x + rect.z &&
        finger.y <= rect.y + rect.w)
      return true;
  return false;
}

}  // namespace

bool WidgetLayer::mouseOnWidgets() const {
  return ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
}

// Picks the drawn button that the back action should press. The order of each name list is its
// priority, so ResumeButton wins over CloseButton when both were drawn. With a dialog showing only
// the topmost dialog's buttons count, and there is no falling back to those of the screen beneath.
std::optional<std::string> WidgetLayer::backButton() const {
  static constexpr std::string_view kDialogBack[] = {
      "CloseSettingsButton",    "ResumeButton",       "ConfirmNoButton", "NoButton",
      "CloseMessageButton",     "CloseRewardsButton", "RateLaterButton", "CloseButton",
      "CongratulationsOkButton"};
  static constexpr std::string_view kScreenBack[] = {"PauseButton", "BackButton"};
  auto firstOf = [](const auto& names, const std::vector<std::string>& drawn) {
    for (std::string_view name : names)
      if (std::find(drawn.begin(), drawn.end(), name) != drawn.end())
        return std::optional<std::string>(name);
    return std::optional<std::string>();
  };
  return dialogShown() ? firstOf(kDialogBack, topDialogButtons_)
                       : firstOf(kScreenBack, screenButtons_);
}

std::optional<glm::vec2> WidgetLayer::centreOf(std::string_view name) const {
  // The centres come from the latest draw, so a name that was not drawn then gives nothing.
  const auto found = centres_.find(name);
  if (found == centres_.end()) return std::nullopt;
  return found->second;
}

// Turns an object into a screen rectangle of x, y, width and height. Only the stacked case at the
// end reads or moves the cursor; world and anchored widgets return before it, which is why some
// callers can pass a dummy one.
glm::vec4 WidgetLayer::place(const GameObject& object, glm::vec2 natural, Cursor& cursor) const {
  if (const ScreenLayout* layout = layoutOf(object); layout && layout->inWorld()) {
    const glm::vec2 size = glm::max(layout->size, glm::vec2(1)) * scale_;
    const auto over = projectToScreen(viewProjection_, object.transform().position(), screen_);
    // The far-off position and zero size are what drawWorldBar tests for to skip its drawing.
    if (!over) return glm::vec4(-1e5f, -1e5f, 0, 0);  // behind the camera: not drawn
    return {*over + layout->position * scale_ - size / 2.0f, size};
  }
  if (const ScreenLayout* layout = layoutOf(object)) {
    const glm::vec2 fraction = anchorFraction(layout->anchor).value_or(glm::vec2(0));
    const glm::vec2 size(layout->size.x > 0 ? layout->size.x * scale_ : natural.x,
                         layout->size.y > 0 ? layout->size.y * scale_ : natural.y);
    // The same fraction is applied to the screen and to the widget, so the widget's matching point
    // lands on the anchor. With a fraction of (0.5, 0.5), a 1280 by 720 screen, scale 1 and no
    // offset, a 200 by 100 widget starts at (540, 310); with (1, 1) it ends exactly in the
    // bottom-right corner.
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
  // The smaller ratio makes the reference screen fit both ways: 1920 by 1080 gives 1.5, while 1280
  // by 1024 stays at 1.
  scale_ = std::min(screen.x / kReference.x, screen.y / kReference.y);
  // Dividing by the font's own size makes text kTextPixels high at scale 1, whatever size the font
  // was loaded at.
  ImGui::GetIO().FontGlobalScale =
      std::clamp(scale_, 0.6f, 3.0f) * kTextPixels / ImGui::GetFont()->FontSize;
  centres_.clear();
  screenButtons_.clear();
  topDialogButtons_.clear();
  wordsShown_.clear();
  // drawPressable writes button names through this pointer; drawDialogs points it at a dialog's
  // own list for a while and then back here.
  buttonsDrawn_ = &screenButtons_;
  ++frame_;
  // The marks and the view matrix must be ready before any object is drawn, since drawPressable,
  // drawImage and place read them.
  markLevels(engine);
  viewProjection_ = gameCameraViewProjection(engine, screen);
  hud_.draw(engine, viewProjection_, screen);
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
  // Has to run before backButton below, because it fills topDialogButtons_.
  drawDialogs(input);
  ImGui::End();
  // Keeping this frame's held objects for the next one lets drawPressable and drawStick notice
  // when a finger arrives or leaves.
  fingeredBefore_ = std::move(fingered_);
  fingered_.clear();
  // The game gets the pointer only in the GamePlay scene with time running, no dialog open and a
  // health value on the HUD.
  pointerForGame_ = engine.activeSceneName() == "GamePlay" && engine.timeScale() > 0 &&
                    !dialogShown() && hud_.healthShown().has_value();
  input.setBackButton(backButton());
  input.setPointerForGame(pointerForGame_, engine.activeSceneName() == "GamePlay");
}

// Dialogs after everything else, the one shown last on top; a dialog inside a dialog after it.
void WidgetLayer::drawDialogs(WindowInput& input) {
  std::map<std::uint64_t, long long> seen;
  while (!pendingDialogs_.empty()) {
    // The queue is emptied before drawing because a dialog's children may add nested dialogs to
    // it; those make up the next round and so land on top.
    std::vector<GameObject*> level = std::move(pendingDialogs_);
    pendingDialogs_.clear();
    for (GameObject* dialog : level) {
      const auto before = dialogsSince_.find(dialog->serial());
      // A dialog already showing last frame keeps the frame number it first appeared with, and a
      // new one gets the current number. One shown since frame 10 is thus drawn before one opened
      // at frame 25.
      seen[dialog->serial()] = before != dialogsSince_.end() ? before->second : frame_;
    }
    // Being stable, the sort leaves dialogs that appeared in the same frame in the order they were
    // met.
    std::stable_sort(level.begin(), level.end(), [&](GameObject* a, GameObject* b) {
      return seen[a->serial()] < seen[b->serial()];
    });
    for (GameObject* dialog : level) {
      ImGui::PushID(static_cast<int>(dialog->serial()));
      std::vector<std::string> buttons;
      buttonsDrawn_ = &buttons;
      drawBackdrop(*dialog);
      Cursor cursor;
      cursor.columnWidth = kStackWidth * scale_;
      // Calls drawChildren and not drawObject, which would only queue the dialog again. A dialog
      // has no widget and hence no layout, so the zero rectangle is never read.
      drawChildren(*dialog, glm::vec4(0.0f), cursor, input);
      // The pointer must leave the local list before that list is moved from and goes out of
      // scope.
      buttonsDrawn_ = &screenButtons_;
      // Each dialog replaces the list, so after the loops it holds the buttons of the one drawn
      // last.
      topDialogButtons_ = std::move(buttons);
      ImGui::PopID();
    }
  }
  // Dialogs not drawn this frame drop out here, so one that closes and opens again counts as new
  // and comes up on top.
  dialogsSince_ = std::move(seen);
}

void WidgetLayer::markLevels(Engine& engine) {
  levelMarks_.clear();
  const LevelSelection* grid = engine.findObjectOfType<LevelSelection>();
  if (!grid) return;
  // A store without the value gives 1, which marks no mission as finished.
  const long long unlocked = engine.store().getInt(GameConstants::unlockedLevels, 1);
  for (std::size_t i = 0; i < grid->locks.size(); ++i) {
    const GameObject* lock = grid->locks[i].get();
    const GameObject* button = lock ? lock->parent() : nullptr;
    if (!button) continue;
    const long long mission = static_cast<long long>(i) + 1;
    // An active lock decides first. With its lock hidden and 3 unlocked, missions 1 and 2 are
    // Finished and mission 3 is Open.
    levelMarks_[button->serial()] = lock->activeInHierarchy() ? LevelMark::Locked
                                    : mission < unlocked      ? LevelMark::Finished
                                                              : LevelMark::Open;
  }
}

void WidgetLayer::drawBackdrop(const GameObject& panel) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // The dialog holds the pointer: nothing beneath can be pressed through it.
  draw->AddRectFilled({0, 0}, im(screen_), IM_COL32(0, 0, 0, 120));
  ImGui::SetCursorScreenPos({0, 0});
  ImGui::InvisibleButton("modal", im(screen_));
  // Lets the dialog's own widgets, drawn later over this screen-wide item, still take the pointer.
  ImGui::SetItemAllowOverlap();
  // The bounds start inside out, so the first rectangle sets both corners. If no child is placed
  // they stay that way, and the test further down skips the box.
  glm::vec2 low(screen_), high(0.0f);
  Cursor unused;
  // The lambda receives itself as an argument because it cannot call itself by name.
  auto grow = [&](const GameObject& object, auto& self) -> void {
    if (!object.activeInHierarchy()) return;
    if (const ScreenLayout* layout = layoutOf(object)) {
      const glm::vec4 rect = place(object, layout->size * scale_, unused);
      low = glm::min(low, glm::vec2(rect.x, rect.y));
      high = glm::max(high, glm::vec2(rect.x + rect.z, rect.y + rect.w));
    }
    // A nested dialog draws its own backdrop later, so its widgets must not widen this one.
    for (const GameObject* child : object.children())
      if (!isDialog(*child)) self(*child, self);
  };
  grow(panel, grow);
  if (high.x <= low.x || high.y <= low.y) return;
  const float pad = 28 * scale_;
  draw->AddRectFilled({low.x - pad, low.y - pad}, {high.x + pad, high.y + pad},
                      IM_COL32(32, 38, 54, 255), 10 * scale_);
  draw->AddRect({low.x - pad, low.y - pad}, {high.x + pad, high.y + pad},
                IM_COL32(120, 140, 180, 255), 10 * scale_, 0, 2 * scale_);
}

// A day of the reward calendar: claimed days are green and ticked, the day due glows gold, the
// days to come stay plain.
void WidgetLayer::drawTile(const GameObject& object) {
  // The caller has checked that the component is there. The tile is drawn before its children, so
  // they appear on top of it.
  const DailyRewardTile* tile = object.getComponent<DailyRewardTile>();
  glm::vec2 low(screen_), high(0.0f);
  Cursor unused;
  for (const GameObject* child : object.children())
    if (const ScreenLayout* layout = layoutOf(*child); layout && child->activeInHierarchy()) {
      const glm::vec4 rect = place(*child, layout->size * scale_, unused);
      low = glm::min(low, glm::vec2(rect.x, rect.y));
      high = glm::max(high, glm::vec2(rect.x + rect.z, rect.y + rect.w));
    }
  if (high.x <= low.x || high.y <= low.y) return;
  const bool claimed = tile->claimedMark.get() && tile->claimedMark->activeInHierarchy();
  const bool due = tile->dueMark.get() && tile->dueMark->activeInHierarchy();
  // Neighbouring tiles keep a gap between them.
  const glm::vec2 pad(-4 * scale_, 10 * scale_);
  low -= pad;
  high += pad + glm::vec2(0, 22 * scale_);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // A claimed day is filled green even when its due mark is showing too.
  const ImU32 fill = claimed ? IM_COL32(40, 110, 60, 255)
                     : due   ? IM_COL32(110, 86, 20, 255)
                             : IM_COL32(50, 58, 78, 255);
  draw->AddRectFilled(im(low), im(high), fill, 8 * scale_);
  if (due) draw->AddRect(im(low), im(high), IM_COL32(255, 210, 60, 255), 8 * scale_, 0, 3 * scale_);
  const float icon = 22 * scale_;
  const ImVec2 iconAt((low.x + high.x - icon) / 2, high.y - icon - 4 * scale_);
  if (claimed) drawIcon(draw, "check", iconAt, icon, IM_COL32(160, 255, 170, 255));
  if (due) drawIcon(draw, "gift", iconAt, icon, IM_COL32(255, 220, 90, 255));
}

glm::vec4 WidgetLayer::drawWorldBar(const GameObject& object, const Slider& slider) {
  Cursor unused;
  const glm::vec4 rect = place(object, {}, unused);
  if (rect.z <= 0 || rect.x < -1e4f) return rect;
  const float span = slider.maxValue() - slider.minValue();
  // A value of 30 between 0 and 120 fills a quarter of the bar; an empty range counts as zero
  // instead of dividing by it.
  const float fraction =
      span > 0 ? std::clamp((slider.value() - slider.minValue()) / span, 0.0f, 1.0f) : 0;
  // The background list lies behind ImGui's windows, so the bars never cover the widgets.
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const ImVec2 low(rect.x, rect.y), high(rect.x + rect.z, rect.y + rect.w);
  draw->AddRectFilled(low, high, IM_COL32(20, 20, 20, 200), 2);
  draw->AddRectFilled(low, {rect.x + rect.z * fraction, rect.y + rect.w},
                      IM_COL32(220, 50, 40, 255), 2);
  draw->AddRect(low, high, IM_COL32(255, 255, 255, 160), 2);
  return rect;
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
  ImGui::SetItemAllowOverlap();
  const glm::vec2 centre(rect.x + rect.z / 2, rect.y + rect.w / 2);
  const float radius = rect.z / 2;
  glm::vec2 knob(0.0f);
  const auto finger = fingerIn(input, centre, radius * kStickReach);
  if (ImGui::IsItemActive() || finger) {
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    // Dividing by the radius gives a push from 0 to 1, and anything beyond the ring is cut back to
    // length 1. A finger goes before the mouse when both are present.
    knob = ((finger ? *finger : glm::vec2(mouse.x, mouse.y)) - centre) / radius;
    if (glm::length(knob) > 1) knob = glm::normalize(knob);
    // Screen y grows downwards, so it is negated: with a radius of 70, a finger 35 pixels above
    // the centre sends (0, 0.5).
    input.dragStick(stick.horizontalAxis, stick.verticalAxis, {knob.x, -knob.y});
    if (finger) fingered_.insert(object.serial());
  } else if (ImGui::IsItemDeactivated() || fingeredBefore_.count(object.serial())) {
    // Sends the centred position in the frame where the mouse or the finger lets go.
    input.dragStick(stick.horizontalAxis, stick.verticalAxis, {0, 0});
  }
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddCircleFilled(im(centre), radius, IM_COL32(20, 20, 20, 90), 32);
  draw->AddCircle(im(centre), radius, IM_COL32(255, 255, 255, 160), 32, 2);
  // The knob travels 0.6 of the radius and is 0.35 wide from its middle, so at full push it
  // reaches 0.95 and stays within the ring.
  draw->AddCircleFilled(im(centre + knob * radius * 0.6f), radius * 0.35f,
                        IM_COL32(255, 255, 255, 170), 24);
  return rect;
}

glm::vec4 WidgetLayer::drawPressable(GameObject& object, Cursor& cursor, WindowInput& input) {
  Button* button = object.getComponent<Button>();
  const OnScreenButton* screenButton = object.getComponent<OnScreenButton>();
  HoldControl* hold = object.getComponent<HoldControl>();
  const ScreenLayout* layout = layoutOf(object);
  const auto marked = levelMarks_.find(object.serial());
  const LevelMark mark = marked != levelMarks_.end() ? marked->second : LevelMark::Open;
  const std::string label = labelOf(object, layout);
  const std::string icon = layout ? layout->icon : std::string();
  const float iconSize = icon.empty() ? 0 : ImGui::GetFontSize() * 1.2f;
  const ImVec2 textSize = ImGui::CalcTextSize(label.c_str());
  const glm::vec2 natural(std::max(cursor.columnWidth, textSize.x + iconSize + 24),
                          ImGui::GetFrameHeight() * 1.3f);
  const glm::vec4 rect = place(object, natural, cursor);
  ImGui::SetCursorScreenPos({rect.x, rect.y});
  // Only a Button can be switched off here; a lone OnScreenButton or HoldControl always counts as
  // live.
  const bool live = !button || (button->enabled() && button->interactable);
  if (!live) ImGui::BeginDisabled();
  if (mark == LevelMark::Locked) ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(45, 45, 52, 255));
  if (mark == LevelMark::Finished)
    ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(40, 110, 60, 255));
  // The label is drawn over the button, beside its icon; the button itself carries only an id.
  const bool clicked = ImGui::Button("##press", {rect.z, rect.w});
  // A button drawn later lies on top and takes the pointer.
  ImGui::SetItemAllowOverlap();
  // Either mark pushed exactly one colour above, so one pop keeps ImGui's style stack balanced.
  if (mark != LevelMark::Open) ImGui::PopStyleColor();
  if (!live) ImGui::EndDisabled();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImU32 ink = mark == LevelMark::Locked ? IM_COL32(150, 150, 150, 255)
                    : live                    ? IM_COL32(255, 255, 255, 255)
                                              : IM_COL32(170, 170, 170, 255);
  // The gap of 8 counts only when both parts are there: a 20 pixel icon with 60 pixels of text is
  // 88 wide, and the icon alone is 20.
  const float width = textSize.x + (iconSize > 0 && !label.empty() ? iconSize + 8 : iconSize);
  ImVec2 at(rect.x + (rect.z - width) / 2, rect.y + (rect.w - ImGui::GetFontSize()) / 2);
  if (iconSize > 0) {
    drawIcon(draw, icon, {at.x, rect.y + (rect.w - iconSize) / 2}, iconSize, ink);
    at.x += iconSize + 8;
  }
  draw->AddText(at, ink, label.c_str());
  if (!label.empty()) wordsShown_.push_back(label);
  const float markSize = std::min(rect.z, rect.w) * 0.3f;
  const ImVec2 corner(rect.x + rect.z - markSize - 4, rect.y + 4);
  if (mark == LevelMark::Locked)
    drawIcon(draw, "lock", corner, markSize, IM_COL32(230, 200, 90, 255));
  if (mark == LevelMark::Finished)
    drawIcon(draw, "check", corner, markSize, IM_COL32(170, 255, 170, 255));
  // Disabled buttons are left out, so backButton never offers one.
  if (button && live) buttonsDrawn_->push_back(object.name());
  if (clicked && button) input.tap(weakOf(*button), object.name());
  // A finger on a shoot or hold button holds it, whatever other fingers do.
  const bool rightButtonAims = hold && object.name() == kAimButton && input.aimHeld();
  // A control that stops being live counts as let go, so the release further down is still sent
  // for a finger resting on it.
  const bool fingered =
      (screenButton || hold) && live && (fingerOn(input, rect) || rightButtonAims);
  if (fingered) fingered_.insert(object.serial());
  const bool fingeredBefore = fingeredBefore_.count(object.serial()) > 0;
  // A screen button is reported again in each frame it is held, whereas a HoldControl is told only
  // when the hold starts and ends.
  if (screenButton && (ImGui::IsItemActive() || fingered))
    input.holdScreenButton(screenButton->buttonName);
  if (hold && (ImGui::IsItemActivated() || (fingered && !fingeredBefore)))
    input.hold(weakOf(*hold), true);
  if (hold && (ImGui::IsItemDeactivated() || (fingeredBefore && !fingered)))
    input.hold(weakOf(*hold), false);
  return rect;
}

glm::vec4 WidgetLayer::drawSlider(const GameObject& object, Slider& slider, Cursor& cursor,
                                  WindowInput& input) {
  if (slider.inWorld()) return drawWorldBar(object, slider);
  const glm::vec4 rect = place(object, {cursor.columnWidth, ImGui::GetFrameHeight()}, cursor);
  ImGui::SetCursorScreenPos({rect.x, rect.y});
  ImGui::SetNextItemWidth(rect.z);
  // A slider that reports its changes is a control; the others are gauges.
  if (!slider.onValueChanged.empty()) {
    // A volume from 0 to 1 reads as a percentage.
    const bool share = slider.minValue() == 0 && slider.maxValue() == 1;
    // A share is shown from 0 to 100 and divided back before it is sent: 0.4 reads as 40%, and
    // dragging it to 55 sends 0.55.
    const float scale = share ? 100.0f : 1.0f;
    float value = slider.value() * scale;
    // The layout's label goes before the value; it is scene data, so a "%" in it is shown.
    std::string format;
    if (const ScreenLayout* layout = layoutOf(object); layout && !layout->label.empty()) {
      // ImGui treats the text as a printf format, so a single "%" from the label has to be doubled
      // to be shown as it is.
      for (const char c : layout->label) format += c == '%' ? std::string("%%") : std::string(1, c);
      format += ' ';
    }
    format += share ? "%.0f%%" : "%.2f";
    if (ImGui::SliderFloat("##slider", &value, slider.minValue() * scale, slider.maxValue() * scale,
                           format.c_str()))
      input.slide(weakOf(slider), value / scale);
    ImGui::SetItemAllowOverlap();
  } else {
    const float span = slider.maxValue() - slider.minValue();
    const float fraction = span > 0 ? (slider.value() - slider.minValue()) / span : 0;
    // A draining meter turns from green to red as it empties.
    const auto red = static_cast<int>(255 * (1 - std::clamp(fraction, 0.0f, 1.0f)));
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram, IM_COL32(red, 255 - red / 2, 60, 255));
    ImGui::ProgressBar(fraction, {rect.z, rect.w}, "");
    ImGui::PopStyleColor();
  }
  return rect;
}

glm::vec4 WidgetLayer::drawImage(const GameObject& object, const Image& image, Cursor& cursor) {
  // drawObject picks the image before the text on the same object, so its words have to be drawn
  // here.
  const Text* text = object.getComponent<Text>();
  const std::string label = text ? text->text : std::string();
  const glm::vec4 rect = place(object, {cursor.columnWidth, ImGui::GetFrameHeight()}, cursor);
  ImGui::SetCursorScreenPos({rect.x, rect.y});
  // A level's lock is drawn on its button.
  if (object.parent() && levelMarks_.count(object.parent()->serial())) return rect;
  // An image that is partly filled or has children is shown as a bar, even when that bar is full.
  if (image.fillAmount() < 1.0f || !object.children().empty()) {
    ImGui::ProgressBar(image.fillAmount(), {rect.z, rect.w}, label.c_str());
    if (!label.empty()) wordsShown_.push_back(label);
    return rect;
  }
  ImDrawList* draw = ImGui::GetWindowDrawList();
  if (!image.icon.empty()) {
    const float side = std::min(rect.z, rect.w);
    drawIcon(draw, image.icon, {rect.x + (rect.z - side) / 2, rect.y + (rect.w - side) / 2}, side,
             IM_COL32(255, 255, 255, 255));
    return rect;
  }
  draw->AddRectFilled({rect.x, rect.y}, {rect.x + rect.z, rect.y + rect.w},
                      IM_COL32(40, 50, 70, 150), 4);
  // The words are recorded even when they turn out too wide for the box and are not drawn.
  if (!label.empty()) wordsShown_.push_back(label);
  if (!label.empty() && ImGui::CalcTextSize(label.c_str()).x + 12 < rect.z)
    draw->AddText({rect.x + 6, rect.y + (rect.w - ImGui::GetFontSize()) / 2},
                  IM_COL32(230, 230, 230, 255), label.c_str());
  return rect;
}

glm::vec4 WidgetLayer::drawText(const GameObject& object, const Text& text, Cursor& cursor) {
  // This size is wrapped at the column's width and sets the height; the line measured further down
  // is unwrapped and only decides the centring.
  const ImVec2 size = ImGui::CalcTextSize(text.text.c_str(), nullptr, false, cursor.columnWidth);
  const glm::vec4 rect =
      place(object, {cursor.columnWidth, std::max(size.y, ImGui::GetFontSize())}, cursor);
  if (!text.text.empty()) wordsShown_.push_back(text.text);
  if (!text.icon.empty()) {
    drawGauge(object, text, rect);
    return rect;
  }
  const float line = ImGui::CalcTextSize(text.text.c_str()).x;
  // Placed text sits centred in its box when it fits on one line.
  const float inset = layoutOf(object) && line < rect.z ? (rect.z - line) / 2 : 0;
  ImGui::SetCursorScreenPos({rect.x + inset, rect.y});
  // ImGui counts the wrap position from the window's left edge, which here is also the screen's,
  // since the window sits at (0, 0).
  ImGui::PushTextWrapPos(rect.x + rect.z);
  ImGui::TextUnformatted(text.text.c_str());
  ImGui::PopTextWrapPos();
  return rect;
}

// A counter or a clock of the heads-up display: its icon and words on a dark pill; a countdown
// turns red in its last ten seconds.
void WidgetLayer::drawGauge(const GameObject& object, const Text& text, const glm::vec4& rect) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled({rect.x, rect.y - 2 * scale_},
                      {rect.x + rect.z, rect.y + rect.w + 2 * scale_}, IM_COL32(20, 24, 34, 180),
                      rect.w / 2);
  bool hurry = false;
  // A timer belongs to this gauge when it points at this very text; a stopped one does not turn it
  // red.
  for (const Timer* timer : object.engine().findObjectsOfType<Timer>())
    hurry = hurry || (timer->text.get() == &text && !timer->stop && timer->timeLeft <= 10);
  const ImU32 ink = hurry ? IM_COL32(255, 90, 70, 255) : IM_COL32(255, 255, 255, 255);
  const float icon = std::min(rect.w, ImGui::GetFontSize() * 1.1f);
  const float width = icon + 8 + ImGui::CalcTextSize(text.text.c_str()).x;
  // Content wider than the pill starts 4 pixels from its left edge instead of spilling out on that
  // side.
  const float left = rect.x + std::max(4.0f, (rect.z - width) / 2);
  drawIcon(draw, text.icon, {left, rect.y + (rect.w - icon) / 2}, icon, ink);
  draw->AddText({left + icon + 8, rect.y + (rect.w - ImGui::GetFontSize()) / 2}, ink,
                text.text.c_str());
}

void WidgetLayer::drawObject(GameObject& object, Cursor& cursor, WindowInput& input) {
  if (!showsWidgets(object)) return;
  // Dialogs are only queued here, so they end up above the objects that come after them in the
  // scene.
  if (isDialog(object)) {
    pendingDialogs_.push_back(&object);
    return;
  }
  // Widgets reuse ids such as "##press", and the serial on the id stack is what keeps them apart.
  ImGui::PushID(static_cast<int>(object.serial()));
  glm::vec4 rect(0.0f);
  // One branch runs per object, and the order matters: a Text beside a Button serves as the
  // button's label and is not drawn a second time.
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
  } else if (object.getComponent<DailyRewardTile>()) {
    drawTile(object);
  }
  if (hasWidget(object))
    centres_.emplace(object.name(), glm::vec2(rect.x + rect.z / 2, rect.y + rect.w / 2));
  drawChildren(object, rect, cursor, input);
  ImGui::PopID();
}

// Children stack under the object, indented; under a placed widget they stack inside it.
void WidgetLayer::drawChildren(GameObject& object, const glm::vec4& rect, Cursor& cursor,
                               WindowInput& input) {
  // The children move a copy, and the caller's cursor is changed only at the end, for an object
  // without a layout.
  Cursor inner = cursor;
  if (layoutOf(object)) {
    inner.at = {rect.x + kIndent * scale_, rect.y + rect.w + kGap};
    // Children that overflow start their next column at this height and not at the top of the
    // screen.
    inner.top = inner.at.y;
  } else {
    inner.at.x += kIndent * scale_;
    inner.columnWidth = std::max(40.0f, cursor.columnWidth - kIndent * scale_);
  }
  for (GameObject* child : object.children()) drawObject(*child, inner, input);
  // A placed object takes no room in the column. Otherwise the cursor moves below the children,
  // and to their column if they wrapped, with the indent taken off again: at scale 1, children at
  // x 26 bring it back to 12.
  if (!layoutOf(object)) {
    cursor.at.y = std::max(cursor.at.y, inner.at.y);
    cursor.at.x = std::max(cursor.at.x, inner.at.x - kIndent * scale_);
  }
}

}  // namespace sp::window
