/*
 * Keeps lasting state apart from one-frame changes: presses and releases update both, and endFrame
 * wipes the changes while held keys, pointers, touch positions and axis values stay.
 */
#include "platform/engine/input.h"

namespace sp {

void Input::pressKey(const std::string& key) {
  // Pressing a key that is already held, as key repeat does, is no new "down".
  if (!keysHeld_.count(key)) keysDown_.insert(key);
  keysHeld_.insert(key);
}

void Input::releaseKey(const std::string& key) {
  if (keysHeld_.erase(key)) keysUp_.insert(key);
}

void Input::tapKey(const std::string& key) {
  keysDown_.insert(key);
  keysUp_.insert(key);
  keysHeld_.insert(key);
  // Remembered so that endFrame lets go of the key, even if it was held before the tap.
  tapped_.insert(key);
}

void Input::pressPointer(int button) {
  if (!valid(button)) return;
  if (!pointerHeld_[button]) pointerDown_[button] = true;
  pointerHeld_[button] = true;
}

void Input::releasePointer(int button) {
  if (!valid(button)) return;
  if (pointerHeld_[button]) pointerUp_[button] = true;
  pointerHeld_[button] = false;
}

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void Input::endFrame() {
  keysDown_.clear();
  keysUp_.clear();
  for (const auto& key : tapped_) keysHeld_.erase(key);
  tapped_.clear();
  for (int b = 0; b < 3; ++b) pointerDown_[b] = pointerUp_[b] = false;
  for (auto& touch : touches_) touch.deltaPosition = {0, 0};
}

}  // namespace sp
