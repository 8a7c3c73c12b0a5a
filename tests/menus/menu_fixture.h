#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/ui.h"
#include "platform/engine_fixture.h"
#include "services/ad_service.h"

namespace sp::test {

// An ad manager that counts what the menus ask of it and holds rewarded videos until the test
// lets them end.
class FakeAds : public AdService {
 public:
  void showInterstitial() override { interstitials.push_back(now()); }
  void ShowAppOpenAd() override {}
  void showBigBanner() override { mrecShown.push_back(now()); }
  void hideBigBanner() override { mrecHidden.push_back(now()); }
  void RemoveBanner() override {}
  void ShowRewardedAd(std::function<void()> success, std::function<void()> fail) override;

  // The video that is playing ends: watched to the end, or closed early (no reward, no report).
  void finishVideo();
  void closeVideo();

  bool videosAvailable = true;
  std::vector<double> interstitials, mrecShown, mrecHidden;
  std::function<void()> pendingSuccess;

 private:
  static double now();
};

// A fresh process of the game on an assets folder of empty named scenes, so that a menu's scene
// change can be seen in the active scene's name.
class MenuTest : public EngineTest {
 protected:
  MenuTest();
  ~MenuTest() override;

  GameObject& make(const std::string& name, GameObject* parent = nullptr, bool active = true);
  template <class T>
  T& add(GameObject& object) {
    T* component = object.addComponent<T>();
    EXPECT_NE(component, nullptr);
    return *component;
  }
  AudioSource& sound(const std::string& name) { return add<AudioSource>(make(name)); }
  Text& text(const std::string& name, GameObject* parent = nullptr) {
    return add<Text>(make(name, parent));
  }
  Button& button(const std::string& name, GameObject* parent = nullptr) {
    return add<Button>(make(name, parent));
  }

  // Runs frames for `seconds` of game time (time scale 1).
  void runSeconds(double seconds) { engine().runSeconds(seconds); }
  const std::string& scene() { return engine().activeSceneName(); }
  int stored(const std::string& key) { return engine().store().getInt(key, 0); }
  // A store that a new process will read: saved writes only.
  void newProcessKeepingSaves();
  void removeAdManager() { setAdServiceLookup(nullptr); }

  FakeAds ads;
  std::filesystem::path assetsDir_;

 private:
  void startEngine();
};

}  // namespace sp::test
