#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mission/dialog_script.h"
#include "mission/game_play_manager.h"
#include "mission/level_manager.h"
#include "platform/engine_fixture.h"

namespace sp {
class AnalyticsRecorder;
}

namespace sp::test {

// The mission test scene (tests/assets/scenes/MissionPlay.json): a controller with its panels and
// texts, a level set-up with twelve mission roots and start points, three riders, a horse, the
// arrows and a countdown. Game state starts as in a fresh process.
class MissionTest : public EngineTest {
 protected:
  static constexpr const char* kScene = "MissionPlay";

  // Loads the scene as `mission` with `mount` and runs its first frame.
  void startMission(int mission, int mount = 1);
  // The mission test scene's file, for a test to change before loading it with loadEdited.
  static nlohmann::json sceneJson();
  void loadEdited(const nlohmann::json& scene, int mission, int mount = 1);
  // Dismisses the objective box: play runs at time scale 1.
  void dismissBriefing();
  void runGameSeconds(double seconds);

  GameObject& object(const std::string& name);
  bool shown(const std::string& name) { return object(name).activeSelf(); }
  GamePlayManager& gpm();
  LevelManager& lm();
  GameObject& rider();
  int coins();
  AnalyticsRecorder& analytics();
  int unlocked();

  // A trigger volume with `tag` far away from everything, carrying a component of kind T.
  template <class T>
  T& volume(const std::string& name, const std::string& tag);
  void enter(GameObject& volume);
  void leave(GameObject& volume);

 private:
  GameObject& makeVolume(const std::string& name, const std::string& tag);
};

template <class T>
T& MissionTest::volume(const std::string& name, const std::string& tag) {
  GameObject& o = makeVolume(name, tag);
  T* component = o.addComponent<T>();
  return *component;
}

}  // namespace sp::test
