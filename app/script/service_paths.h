#pragma once

#include <memory>
#include <string>

#include "app/script/paths.h"
#include "platform/engine/engine.h"

namespace sp::script {

// Counts the saves the game makes while it runs; the one the engine makes when the application
// quits is not counted. Made when the script starts the game, so it sees every save.
class SaveCounter : public EngineSystem {
 public:
  explicit SaveCounter(Engine& engine);
  int saves() const { return state_->saves; }
  void applicationQuit() override { state_->quitting = true; }

 private:
  struct State {
    int saves = 0;
    bool quitting = false;
  };
  // Shared with the store's listener, which may outlive this system.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// object "NAME" exists, store.saves and app.openedUrl.
std::string resolveServicePlace(Engine& engine, const Path& path, Place& out);

}  // namespace sp::script
