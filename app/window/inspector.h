#pragma once

#include <SDL.h>
#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

#include "app/inspector/field_edits.h"
#include "platform/engine/handle.h"
#include "platform/engine/value.h"

namespace sp {
class Engine;
class GameObject;
}  // namespace sp

namespace sp::window {

// The developer's inspector beside the game (F1): the scene's hierarchy, the selected object's
// components with their fields, editable while the game runs; pause, one-frame steps and the
// time scale; copy as override; and a notice of scene and template files edited on disk since
// they were read. A developer's tool: a replay recorded while it paused, stepped, rescaled time
// or edited fields need not play back to the same end.
class Inspector {
 public:
  // Selects the first object called `name` as soon as the inspector is open and there is one.
  void selectWhenOpen(std::string name) { selectName_ = std::move(name); }

  // F1 opens and closes it; while it is open, Esc undoes the last edit (unless a text field has
  // the keyboard) and a left click on the 3D view selects what the pointer is on. True when the
  // event was the inspector's alone and the game must not see it.
  bool handle(const SDL_Event& event, Engine& engine, bool pointerOnWidgets);
  // Whether the pointer or the keyboard is the inspector's now, not the game's.
  bool hasPointer() const;
  bool hasKeyboard() const;
  bool isOpen() const { return open_; }
  GameObject* selected() const { return selected_.get(); }

  // Draws its window; inside an ImGui frame.
  void draw(Engine& engine);
  // Whether the game runs a frame now: not while paused, except once per step. Closing the
  // inspector ends a pause.
  bool runsFrame();
  void setPaused(bool paused) { paused_ = paused; }
  void stepOneFrame() { step_ = paused_; }

 private:
  bool covers(glm::vec2 point) const;  // on the inspector's window
  void drawTimeControls(Engine& engine);
  void drawChangedFiles(Engine& engine);
  void drawTree(GameObject& object);
  void drawSelected(GameObject& object);
  void drawField(Component& component, const std::string& field, const Value& value);
  void apply(Component& component, const std::string& field, const Value& value);

  bool open_ = false;
  bool paused_ = false, step_ = false;
  bool revealSelection_ = false;
  bool swallowRelease_ = false;
  Handle<GameObject> selected_;
  std::optional<std::string> selectName_;
  inspector::FieldEdits edits_;
  std::optional<Value> pending_;  // the value of the field being typed into
  std::string message_;
  bool messageIsError_ = false;
  std::vector<std::string> changedFiles_;
  std::uint32_t lastFileCheck_ = 0;
  glm::vec2 windowMin_{0.0f}, windowMax_{0.0f};
};

}  // namespace sp::window
