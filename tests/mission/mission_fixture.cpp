/*
 * Carries the shared steps of the mission tests: load the scene for a chosen mission, reach its
 * managers and simulate contacts with the rider. The mission and mount go through static
 * GameConstants, which the scene picks up while it loads and runs its first frame. The accessors
 * search the current scene on each call, so they still work after a reload.
 */
#include "mission/mission_fixture.h"

#include <fstream>

#include "platform/engine/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/analytics_recorder.h"
#include "state/game_constants.h"

namespace sp::test {

// The two statics are set before the load because code that runs during the load or the first
// frame may already read them.
void MissionTest::startMission(int mission, int mount) {
  GameConstants::activeLevel = mission;
  GameConstants::activeCharacter = mount;
  // A failed ASSERT returns from this helper alone: the frame is skipped, but the calling test
  // carries on.
  ASSERT_TRUE(engine().loadSceneNow(kScene));
  engine().runFrame();
}

nlohmann::json MissionTest::sceneJson() {
  std::ifstream file(std::filesystem::path(SP_SOURCE_DIR) / "tests" / "assets" / "scenes" /
                     (std::string(kScene) + ".json"));
  return nlohmann::json::parse(file);
}

void MissionTest::loadEdited(const nlohmann::json& scene, int mission, int mount) {
  GameConstants::activeLevel = mission;
  GameConstants::activeCharacter = mount;
  ASSERT_TRUE(engine().loadSceneFromJson(scene, kScene, "edited"));
  engine().runFrame();
}

void MissionTest::dismissBriefing() {
  gpm().dialogScript->hideObjBox();
}

void MissionTest::runGameSeconds(double seconds) {
  engine().runSeconds(seconds);
}

// Hidden objects must be found too, since shown() asks for panels that are inactive. For an
// unknown name the test is marked failed and a placeholder is returned, because a reference cannot
// be null.
GameObject& MissionTest::object(const std::string& name) {
  GameObject* found = engine().findObject(name, true);
  if (!found) {
    ADD_FAILURE() << "no object " << name;
    return engine().createObject(name + " (missing)");
  }
  return *found;
}

GamePlayManager& MissionTest::gpm() {
  return *object("Controller").getComponent<GamePlayManager>();
}

LevelManager& MissionTest::lm() {
  return *object("LevelSetup").getComponent<LevelManager>();
}

GameObject& MissionTest::rider() {
  return *gpm().player.get();
}

int MissionTest::coins() {
  return engine().store().getInt("currency", 0);
}

AnalyticsRecorder& MissionTest::analytics() {
  return engine().system<AnalyticsRecorder>();
}

int MissionTest::unlocked() {
  return engine().store().getInt("unlockedLevels", 0);
}

GameObject& MissionTest::makeVolume(const std::string& name, const std::string& tag) {
  GameObject& o = engine().createObject(name);
  o.setTag(tag);
  // Far from the scene's objects, so contacts come from enter() and leave() and not from the
  // simulation.
  o.transform().setPosition({1000, 1000, 1000});
  o.addComponent<BoxCollider>()->isTrigger = true;
  return o;
}

void MissionTest::enter(GameObject& volume) {
  ASSERT_TRUE(engine().system<PhysicsWorld>().simulateTriggerEnter(volume, rider()));
}

void MissionTest::leave(GameObject& volume) {
  ASSERT_TRUE(engine().system<PhysicsWorld>().simulateTriggerExit(volume, rider()));
}

}  // namespace sp::test
