/*
 * Plays timed clicks, key presses and mouse moves into the window, driven by the time given to
 * step. Keys and moves are posted to SDL's queue as they fall due, while a click is returned as a
 * pointer state, down in one call and up in the next. Clicks and moves are sorted once and walked
 * by an index; keys keep their given order and carry a down and an up flag each.
 */
#include "app/window/scripted_player.h"

#include <SDL.h>

#include <algorithm>

#include "app/window/widget_layer.h"
#include "platform/engine/log.h"

namespace sp::window {
namespace {

void postKey(SDL_Keycode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&event);
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(std::vector<Click> clicks, std::vector<Key> keys,
                               std::vector<Move> moves)
    : clicks_(std::move(clicks)), keys_(std::move(keys)), moves_(std::move(moves)) {
  // A stable sort keeps entries with equal times in the order they were given.
  std::stable_sort(clicks_.begin(), clicks_.end(),
                   [](const Click& a, const Click& b) { return a.first < b.first; });
  std::stable_sort(moves_.begin(), moves_.end(),
                   [](const Move& a, const Move& b) { return a.first < b.first; });
  keyDown_.assign(keys_.size(), false);
  keyUp_.assign(keys_.size(), false);
}

std::string ScriptedPlayer::checkKeys() const {
  for (const auto& [at, name, held] : keys_)
    if (SDL_GetKeyFromName(name.c_str()) == SDLK_UNKNOWN) return "unknown key \"" + name + "\"";
  return {};
}

std::optional<GlWindow::Pointer> ScriptedPlayer::step(double now, const WidgetLayer& widgets) {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    const auto& [at, name, held] = keys_[i];
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    // Both edges can fall in one call: with at 1.0 and held 0.01, a step at 1.02 posts the down
    // and then the up.
    if (!keyDown_[i] && now >= at) {
      keyDown_[i] = true;
      postKey(key, true);
    }
    if (keyDown_[i] && !keyUp_[i] && now >= at + held) {
      keyUp_[i] = true;
      postKey(key, false);
    }
  }
  for (; nextMove_ < moves_.size() && now >= moves_[nextMove_].first; ++nextMove_) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // The clamp comes before the cast, since converting a double too large for Sint32 is
    // undefined.
    event.motion.xrel = static_cast<Sint32>(std::clamp(moves_[nextMove_].second, -1e4, 1e4));
    SDL_PushEvent(&event);
  }
  // A click is the pointer down on one frame and up on the next, over the button.
  if (releaseNext_) {
    auto release = releaseNext_;
    releaseNext_.reset();
    return release;
  }
  if (nextClick_ < clicks_.size() && now >= clicks_[nextClick_].first) {
    const std::string& name = clicks_[nextClick_].second;
    const auto centre = widgets.centreOf(name);
    // A button not drawn yet (its scene still loading) is waited for, up to 10 seconds.
    if (!centre && now < clicks_[nextClick_].first + 10) return std::nullopt;
    // Moving on before the check means a button that never showed is logged once and cannot hold
    // up later clicks.
    ++nextClick_;
    if (!centre) {
      logError("Window: no button \"{}\" showed to click", name);
      return std::nullopt;
    }
    releaseNext_ = GlWindow::Pointer{*centre, false};
    return GlWindow::Pointer{*centre, true};
  }
  return std::nullopt;
}

}  // namespace sp::window
