#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/input.h"

namespace sp {
class Engine;
class GameObject;
}  // namespace sp

namespace sp::replay {

// Everything a player (or a window, or the autopilot) can feed the game between two frames.
enum class InputKind {
  Axis,         // a virtual axis set to `value`
  Press,        // a virtual button pressed
  Release,      // ... and released
  KeyDown,      // a key pressed
  KeyUp,        // ... released
  KeyTap,       // ... pressed and released before the next frame
  PointerDown,  // mouse or finger button `button` pressed
  PointerUp,
  EngineAxis,  // an axis of the device (the mouse's "Mouse X") set to `value`
  Touches,     // the fingers on the screen
  Click,       // an on-screen button tapped
  Hold,        // an on-screen hold control pressed
  LetGo,       // ... released
  Slide,       // an on-screen slider dragged to `value`
  AdClose,     // the full-screen ad's own close or skip button (skipping pays no reward)
};

// The texts the replay file writes for each kind ("axis", "key-down", ...).
const char* kindText(InputKind kind);
std::optional<InputKind> kindFromText(std::string_view text);
// Whether the kind names a widget by its object path.
bool isWidgetKind(InputKind kind);

struct InputEvent {
  std::int64_t frame = 0;  // frames run before it was fed
  InputKind kind = InputKind::Axis;
  // The axis, button or key; for widgets the object path of names from the scene root.
  std::string name;
  float value = 0;  // an axis's or slider's value
  int button = 0;   // the pointer button
  // For widgets: which of the visible objects with that path (0: the first).
  int occurrence = 0;
  std::vector<Touch> touches;
};

// Object paths as replays name widgets: names from the root object joined by "/".
std::string objectPath(const GameObject& object);
// The `occurrence`th visible object whose path is `path`, or nullptr.
GameObject* findByPath(const Engine& engine, std::string_view path, int occurrence);
// Which of the visible objects with its path `object` is.
int occurrenceOf(const Engine& engine, const GameObject& object);

// Feeds one input to the game as a player would. Returns why a widget could not take it (gone,
// hidden, refused), empty when it did.
std::string applyInput(Engine& engine, const InputEvent& event);

}  // namespace sp::replay
