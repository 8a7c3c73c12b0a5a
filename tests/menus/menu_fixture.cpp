/*
 * Records ad requests with their game time and restarts the engine on the same data folder, so
 * menu tests can check timing and what survives a restart.
 */
#include "menus/menu_fixture.h"

#include <fstream>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace sp::test {

void FakeAds::ShowRewardedAd(std::function<void()> success, std::function<void()> fail) {
  if (!videosAvailable) {
    // Without a video the failure is reported at once. Otherwise only the success callback is
    // kept, so an early close reports nothing.
    fail();
    return;
  }
  pendingSuccess = std::move(success);
}

void FakeAds::finishVideo() {
  // Cleared before the call, so a callback that asks for another video keeps its new request.
  auto success = std::move(pendingSuccess);
  pendingSuccess = nullptr;
  if (success) success();
}

void FakeAds::closeVideo() {
  pendingSuccess = nullptr;
}

double FakeAds::now() {
  Engine* engine = Engine::current();
  return engine ? engine->time().gameTime : -1;
}

MenuTest::MenuTest() {
  assetsDir_ = dataDir_.string() + "-assets";
  std::filesystem::create_directories(assetsDir_ / "scenes");
  for (const char* name :
       {"MainMenu", "VehicleSelection", "ModeSelection", "LevelSelection", "GamePlay"}) {
    std::ofstream(assetsDir_ / "scenes" / (std::string(name) + ".json"))
        << R"({"objects": [{"id": 1, "name": "Root"}]})";
  }
  startEngine();
  setAdServiceLookup([this]() -> AdService* { return &ads; });
}

MenuTest::~MenuTest() {
  setAdServiceLookup(nullptr);
  std::filesystem::remove_all(assetsDir_);
}

void MenuTest::startEngine() {
  // The old engine goes first, before the statics are reset and a new one opens the same folders.
  engine_.reset();
  Registry::instance().resetStatics();
  EngineConfig config;
  config.dataDir = dataDir_;
  config.assetsDir = assetsDir_;
  engine_ = std::make_unique<Engine>(config);
}

void MenuTest::newProcessKeepingSaves() {
  startEngine();
}

GameObject& MenuTest::make(const std::string& name, GameObject* parent, bool active) {
  GameObject& object = engine().createObject(name, parent);
  if (!active) object.setActive(false);
  return object;
}

}  // namespace sp::test
