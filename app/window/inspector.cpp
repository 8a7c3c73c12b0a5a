/*
 * Runs a developer panel at the right edge of the window that shows the scene and lets its fields
 * be changed while the game runs. Events pass through handle, which reports those the game must
 * not see; runsFrame tells the caller whether to advance the game; draw rebuilds the panel inside
 * an ImGui frame. Drawing also records the panel's rectangle, which the pointer tests use until
 * the next draw. Field changes go through apply to edits_, which also serves undo and the override
 * text.
 */
#include "app/window/inspector.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "app/inspector/picking.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"

namespace sp::window {
namespace {

constexpr float kWidth = 430;
constexpr std::uint32_t kFileCheckMs = 1000;
const ImVec4 kNotice{1.0f, 0.85f, 0.3f, 1.0f};
const ImVec4 kError{1.0f, 0.45f, 0.4f, 1.0f};
const ImVec4 kInactive{0.6f, 0.6f, 0.6f, 1.0f};

// Returns the first match in the engine's own order, so later objects with the same name are not
// reached, and null when there is none.
GameObject* findNamed(const Engine& engine, const std::string& name) {
  for (const auto& object : engine.objects())
    if (!object->destroyed() && object->name() == name) return object.get();
  return nullptr;
}

}  // namespace

bool Inspector::handle(const SDL_Event& event, Engine& engine, bool pointerOnWidgets) {
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1) {
    // Holding F1 sends repeated key events; only the first toggles the panel, but the repeats are
    // still kept from the game.
    if (!event.key.repeat) open_ = !open_;
    // The Resume button is gone once the panel closes, so a pause must not outlast it.
    if (!open_) paused_ = false;
    return true;
  }
  if (!open_) return false;
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE && !hasKeyboard()) {
    // With nothing to undo, Esc is passed on and keeps its meaning in the game.
    if (!edits_.undo()) return false;
    message_ = "Undone: the last edit";
    messageIsError_ = false;
    return true;
  }
  if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
    // The pointer and the view in the window's points: the ray needs only where in the view.
    const glm::vec2 pointer(event.button.x, event.button.y);
    // A click on another widget belongs to that widget, unless the panel lies at that point.
    if (pointerOnWidgets && !covers(pointer)) return false;
    // Remembers that this press was taken, so the matching release is taken too and the game never
    // sees a release without its press.
    swallowRelease_ = true;
    if (covers(pointer)) return true;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // A click that hits no object leaves the selection as it was, but is still kept from the game.
    if (GameObject* picked = inspector::pickObject(engine, pointer, {display.x, display.y})) {
      selected_ = handleOf(picked);
      revealSelection_ = true;
    }
    return true;
  }
  if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT &&
      swallowRelease_) {
    swallowRelease_ = false;
    return true;
  }
  return false;
}

bool Inspector::covers(glm::vec2 point) const {
  // The right and bottom edges are excluded, so the empty rectangle that draw sets while closed
  // contains no point.
  return open_ && point.x >= windowMin_.x && point.x < windowMax_.x && point.y >= windowMin_.y &&
         point.y < windowMax_.y;
}

bool Inspector::hasPointer() const {
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  return covers({mouse.x, mouse.y});
}

bool Inspector::hasKeyboard() const {
  return open_ && ImGui::GetIO().WantTextInput;
}

// While paused, a requested step is used up by the call that reports it. Call this once per frame:
// a second call would answer false for the same step.
bool Inspector::runsFrame() {
  if (!paused_) return true;
  const bool once = step_;
  step_ = false;
  return once;
}

void Inspector::draw(Engine& engine) {
  if (!open_) {
    windowMin_ = windowMax_ = glm::vec2(0.0f);
    return;
  }
  // The request stays pending and is tried again at each draw until an object of that name exists,
  // which allows for objects that appear later.
  if (selectName_)
    if (GameObject* named = findNamed(engine, *selectName_)) {
      selected_ = handleOf(named);
      revealSelection_ = true;
      selectName_.reset();
    }
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // Placed anew each frame so that it follows a resized window: on a display 1280 wide the panel
  // starts at x 850.
  ImGui::SetNextWindowPos({display.x - kWidth, 0}, ImGuiCond_Always);
  ImGui::SetNextWindowSize({kWidth, display.y}, ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.92f);
  ImGui::Begin("Inspector (F1)", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  const ImVec2 min = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  windowMin_ = {min.x, min.y};
  windowMax_ = {min.x + size.x, min.y + size.y};
  drawTimeControls(engine);
  drawChangedFiles(engine);
  if (!message_.empty())
    ImGui::TextColored(messageIsError_ ? kError : kNotice, "%s", message_.c_str());
  ImGui::Separator();
  ImGui::Text("Scene %s", engine.activeSceneName().c_str());
  ImGui::BeginChild("Hierarchy", {0, display.y * 0.4f}, true);
  // Only objects without a parent start here; drawTree reaches the others through their parents.
  for (const auto& object : engine.objects())
    if (!object->destroyed() && !object->parent()) drawTree(*object);
  ImGui::EndChild();
  // Revealing lasts for one pass over the tree. Left on, it would reopen branches and pull the
  // scroll position back each frame.
  revealSelection_ = false;
  ImGui::BeginChild("Selected", {0, 0}, false);
  // A negative width leaves that many pixels free at the right, here 170 for the field names.
  ImGui::PushItemWidth(-170);
  // The selected object may have been destroyed since it was picked, so it is checked at each
  // draw.
  if (GameObject* selected = selected_.get(); selected && !selected->destroyed())
    drawSelected(*selected);
  else
    ImGui::TextDisabled("Click an object in the view or in the tree to inspect it.");
  ImGui::PopItemWidth();
  ImGui::EndChild();
  ImGui::End();
}

void Inspector::drawTimeControls(Engine& engine) {
  if (ImGui::Button(paused_ ? "Resume" : "Pause")) setPaused(!paused_);
  ImGui::SameLine();
  // The Resume button above may just have changed paused_, but nothing between here and
  // EndDisabled does, so the two calls stay paired.
  if (!paused_) ImGui::BeginDisabled();
  if (ImGui::Button("Step")) stepOneFrame();
  if (!paused_) ImGui::EndDisabled();
  ImGui::SameLine();
  float scale = engine.timeScale();
  ImGui::SetNextItemWidth(150);
  if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f, "%.2f")) engine.setTimeScale(scale);
  ImGui::SameLine();
  if (ImGui::SmallButton("1x")) engine.setTimeScale(1.0f);
  ImGui::Text("frame %lld  game time %.2f s", static_cast<long long>(engine.time().frameCount),
              engine.time().gameTime);
}

void Inspector::drawChangedFiles(Engine& engine) {
  const std::uint32_t now = SDL_GetTicks();
  // The unsigned difference stays right when the millisecond counter wraps: from 4294967000 to 500
  // it gives 796, so no check is due yet.
  if (lastFileCheck_ == 0 || now - lastFileCheck_ >= kFileCheckMs) {
    changedFiles_ = engine.assetDocuments().changedOnDisk();
    // Zero means that no check has been made, so a check at tick 0 is stored as 1.
    lastFileCheck_ = now == 0 ? 1 : now;
  }
  if (changedFiles_.empty()) return;
  ImGui::PushStyleColor(ImGuiCol_Text, kNotice);
  for (const auto& label : changedFiles_)
    ImGui::TextWrapped("%s was edited: it is read again when the mission restarts", label.c_str());
  ImGui::PopStyleColor();
}

void Inspector::drawTree(GameObject& object) {
  GameObject* selected = selected_.get();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected == &object) flags |= ImGuiTreeNodeFlags_Selected;
  // Opens each ancestor of the selection on the way down. The call affects the next item, so it
  // must stay directly before the tree node.
  if (revealSelection_ && selected && selected != &object && selected->isDescendantOf(object))
    ImGui::SetNextItemOpen(true);
  if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kInactive);
  // The object's address serves as the node's identity, so objects with equal names open and close
  // separately.
  const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // A click on the arrow only folds or unfolds the branch and does not change the selection.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = handleOf(&object);
  if (revealSelection_ && selected == &object) ImGui::SetScrollHereY();
  // ImGui expects TreePop only for a node that reported itself open.
  if (!open) return;
  for (GameObject* child : object.children())
    if (!child->destroyed()) drawTree(*child);
  ImGui::TreePop();
}

void Inspector::drawSelected(GameObject& object) {
  ImGui::Text("%s", inspector::objectPath(object).c_str());
  ImGui::TextDisabled("tag %s  %s", object.tag().c_str(),
                      object.activeInHierarchy() ? "active" : "inactive");
  if (ImGui::Button("Copy as override")) {
    const std::string text = edits_.overridesText(object);
    ImGui::SetClipboardText(text.c_str());
    message_ = "Copied: " + text;
    messageIsError_ = false;
  }
  ImGui::SameLine();
  // Kept in a variable because the button between the two tests can change the count; testing it
  // again could leave BeginDisabled and EndDisabled unpaired.
  const bool nothingToUndo = edits_.undoable() == 0;
  if (nothingToUndo) ImGui::BeginDisabled();
  if (ImGui::Button("Undo (Esc)") && edits_.undo()) message_ = "Undone: the last edit";
  if (nothingToUndo) ImGui::EndDisabled();
  for (const auto& component : object.components()) {
    if (component->destroyed()) continue;
    // The component's address keeps equal field names in different components apart for ImGui.
    ImGui::PushID(component.get());
    const TypeDesc& type = component->type();
    if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
      for (const FieldDesc& field : type.fields)
        drawField(*component, field.name, field.get(component.get()));
    ImGui::PopID();
  }
}

// Picks a widget by the type the value holds and edits a copy, so the component changes only
// through apply. A checkbox applies at once; numbers, vectors and text are first kept in pending_
// while they are typed.
void Inspector::drawField(Component& component, const std::string& field, const Value& value) {
  ImGui::PushID(field.c_str());
  const char* label = field.c_str();
  if (const auto* b = value.as<bool>()) {
    bool edited = *b;
    if (ImGui::Checkbox(label, &edited)) apply(component, field, Value(edited));
  } else if (const auto* i = value.as<std::int64_t>()) {
    std::int64_t edited = *i;
    if (ImGui::InputScalar(label, ImGuiDataType_S64, &edited)) pending_ = Value(edited);
  } else if (const auto* d = value.as<double>()) {
    double edited = *d;
    if (ImGui::InputDouble(label, &edited, 0, 0, "%.4g")) pending_ = Value(edited);
  } else if (const auto* v = value.as<glm::vec3>()) {
    std::array<float, 3> edited{v->x, v->y, v->z};
    if (ImGui::InputFloat3(label, edited.data(), "%.3g"))
      pending_ = Value(glm::vec3(edited[0], edited[1], edited[2]));
  } else if (const auto* s = value.as<std::string>()) {
    std::array<char, 512> edited{};
    std::strncpy(edited.data(), s->c_str(), edited.size() - 1);
    if (ImGui::InputText(label, edited.data(), edited.size()))
      pending_ = Value(std::string(edited.data()));
  } else {
    // References and lists are shown as the scene file writes them; they are set in the file.
    ImGui::TextDisabled("%s: %s", label, inspector::valueAsJson(value).c_str());
  }
  // True once, when the field is left after a change, so typing 120 applies 120 and not 1 and 12
  // before it. It refers to the last widget drawn, so it must follow the field directly.
  if (ImGui::IsItemDeactivatedAfterEdit() && pending_) {
    apply(component, field, *pending_);
    pending_.reset();
  }
  ImGui::PopID();
}

// An empty text from set means success. The message then shows the new value; otherwise it shows
// the reason and is coloured as an error.
void Inspector::apply(Component& component, const std::string& field, const Value& value) {
  const std::string error = edits_.set(component, field, value);
  messageIsError_ = !error.empty();
  message_ = error.empty() ? fmt::format("{}.{} = {}", component.type().name, field,
                                         inspector::valueAsJson(value))
                           : fmt::format("{}.{}: {}", component.type().name, field, error);
}

}  // namespace sp::window
