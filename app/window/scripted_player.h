#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/window/gl_window.h"

namespace sp::window {

class WidgetLayer;

// A short played path for tests and pictures: clicks on named buttons, keys held for a while and
// mouse moves (turning the aim), each at a time of the game's unscaled clock. Clicks go through
// the pointer as a person's would; keys and moves through SDL's event queue.
class ScriptedPlayer {
 public:
  using Click = std::pair<double, std::string>;         // seconds, button name
  using Key = std::tuple<double, std::string, double>;  // seconds, key name, held for
  using Move = std::pair<double, double>;               // seconds, pixels to the right
  ScriptedPlayer(std::vector<Click> clicks, std::vector<Key> keys, std::vector<Move> moves = {});

  // Key names SDL does not know; empty when all are fine.
  std::string checkKeys() const;
  // Before each frame: posts due key events and says where the scripted pointer is.
  std::optional<GlWindow::Pointer> step(double now, const WidgetLayer& widgets);

 private:
  std::vector<Click> clicks_;
  std::vector<Key> keys_;
  std::vector<Move> moves_;
  std::size_t nextClick_ = 0, nextMove_ = 0;
  std::vector<bool> keyDown_, keyUp_;
  std::optional<GlWindow::Pointer> releaseNext_;
};

}  // namespace sp::window
