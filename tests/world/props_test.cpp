/*
 * Checks the small self-running parts of the game world one at a time: vehicles that are kept
 * upright, a prop that circles a pivot, and the music object that outlives scene loads. Each test
 * builds its objects in code or from a short JSON scene, steps the engine by whole frames, then
 * compares transforms, log lines or component state. Components act only when frames run, so an
 * expectation has to follow a runFrame or runFrames call.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/audio.h"
#include "platform/packages/path_follower.h"
#include "world/bg_sound_controller.h"
#include "world/rotate_around.h"
#include "world/upright_vehicles.h"
#include "world/world_fixture.h"

namespace sp::test {
namespace {

using PropsTest = WorldTest;

// Compares by the distance between the two points, so the tolerance covers all three components
// together. It is also used for Euler angles, which it treats as plain numbers: 359 and -1 would
// count as 360 apart.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
      << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(PropsTest, StraightTrafficDropsPitchAndRollAndKeepsItsHeading) {
  GameObject& car = engine().createObject("Car");
  car.addComponent<StraightTraffic>();
  car.transform().setLocalEulerAngles({12, 135, -7});
  engine().runFrame();
  expectNear(car.transform().localEulerAngles(), {0, 135, 0});
}

// A car levelled once and tilted again, to the same turn or another, is levelled again.
TEST_F(PropsTest, StraightTrafficLevelsACarTiltedAgain) {
  GameObject& car = engine().createObject("Car");
  car.addComponent<StraightTraffic>();
  // The repeated first tilt would fail a component that acts only when the heading changes. The
  // third is already level and must stay as it is, and the last brings a new heading of 40.
  const glm::vec3 tilts[] = {{12, 135, -7}, {12, 135, -7}, {0, 135, 0}, {-20, 40, 15}};
  for (const glm::vec3& tilt : tilts) {
    car.transform().setLocalEulerAngles(tilt);
    engine().runFrame();
    expectNear(car.transform().localEulerAngles(), {0, tilt.y, 0});
  }
}

TEST_F(PropsTest, StraightTramFacesNinetyDegreesWhateverItsPathSays) {
  GameObject& tram = engine().createObject("Tram");
  tram.transform().setLocalEulerAngles({5, 10, 3});
  tram.addComponent<StraightTram>();  // before the mover: it still has the last word
  auto* mover = tram.addComponent<PathFollower>();
  mover->points = {{-50, 0, 50}, {50, 0, -30}};  // a path heading nowhere near 90 degrees
  mover->speed = 4;
  for (int i = 0; i < 120; ++i) {
    engine().runFrame();
    // The dot of two unit quaternions is the cosine of half the angle between them, and abs is
    // needed because q and -q are the same rotation. A tolerance of 1e-5 allows about half a
    // degree. Checking after every frame catches a single frame in which the path's heading shows
    // through.
    ASSERT_NEAR(glm::abs(glm::dot(tram.transform().localRotation(), quatFromEuler({0, 90, 0}))),
                1.0f, 1e-5f)
        << "frame " << i;
  }
  EXPECT_GT(glm::length(tram.transform().position()), 1.0f) << "it still moves along its path";
}

TEST_F(PropsTest, CirclingPropTurnsTwoHundredDegreesPerSecondAboutAPivotTakenOnce) {
  GameObject& centre = engine().createObject("Centre");
  centre.transform().setPosition({5, 0, 5});
  GameObject& prop = engine().createObject("Bird");
  prop.transform().setPosition({15, 2, 5});
  auto* circling = prop.addComponent<RotateAround>();
  circling->target = Handle<GameObject>(&centre);
  // At 0.01 s a frame, 200 degrees per second is 2 degrees a frame, so 100 frames make exactly one
  // second.
  engine().setFrameTime(0.01);
  engine().runFrame();  // captures the pivot, faces it, then turns 2 degrees
  EXPECT_EQ(circling->pivot(), glm::vec3(5, 0, 5));
  centre.transform().setPosition({100, 0, 100});  // the pivot stays where it was
  engine().runFrames(99);                         // 1 s in all: 200 degrees
  const glm::quat turn = glm::angleAxis(glm::radians(200.0f), glm::vec3(0, 1, 0));
  // The offset from the pivot starts as (10, 2, 0). Only its horizontal part turns, so the prop
  // ends near (-4.4, 2, 8.4), still at height 2 and at radius 10.
  expectNear(prop.transform().position(), glm::vec3(5, 2, 5) + turn * glm::vec3(10, 0, 0));
  // Still facing the pivot's height-adjusted direction as turned with it.
  const glm::vec3 toPivot = glm::normalize(glm::vec3(5, 0, 5) - glm::vec3(15, 2, 5));
  expectNear(prop.transform().forward(), turn * toPivot);

  const glm::vec3 frozenAt = prop.transform().position();
  // Frames still run at time scale 0 but no game time passes, so a turn counted per frame instead
  // of per second would show here.
  engine().setTimeScale(0);
  engine().runFrames(50);
  EXPECT_EQ(prop.transform().position(), frozenAt);
}

TEST_F(PropsTest, CirclingPropWithoutTargetStandsAndReportsOnce) {
  GameObject& prop = engine().createObject("Bird");
  prop.transform().setPosition({3, 0, 0});
  prop.addComponent<RotateAround>();
  engine().runFrames(30);
  EXPECT_EQ(prop.transform().position(), glm::vec3(3, 0, 0));
  // Thirty frames must leave one line, not thirty.
  EXPECT_EQ(errorsWith("RotateAround on \"Bird\": target is not set"), 1);
}

// A scene holding the music object (under a holder, as menus lay it out) and a marker object.
nlohmann::json musicScene(const std::string& marker) {
  // The marker name is pasted into the JSON text unescaped, so it must not contain quotes or
  // backslashes.
  return nlohmann::json::parse(R"({"objects": [
    {"id": 1, "name": "Holder"},
    {"id": 2, "name": "Music", "tag": "Music", "parent": 1, "components": [
      {"type": "AudioSource", "fields": {"playOnAwake": true}},
      {"type": "BgSoundController"}]},
    {"id": 3, "name": ")" + marker +
                               R"("}]})");
}

TEST_F(PropsTest, OneMusicObjectSurvivesEverySceneLoad) {
  ASSERT_TRUE(engine().loadSceneFromJson(musicScene("MenuMarker"), "Menu", "scenes/Menu.json"));
  engine().runFrame();
  // This pointer is kept across the scene loads below and stays valid only because the object
  // survives them.
  BgSoundController* music = BgSoundController::Instance();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->gameObject().parent(), nullptr) << "it leaves its holder to survive alone";

  // Covers a different scene, a return to the first one, and a reload of the scene already open.
  // Each brings a music object of its own that has to give way to the survivor.
  for (const char* scene : {"Other", "Menu", "Menu"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine().loadSceneFromJson(musicScene(std::string(scene) + "Marker"), scene,
                                           std::string("scenes/") + scene + ".json"));
    engine().runFrame();
    EXPECT_EQ(engine().findObjectsOfType<BgSoundController>().size(), 1u);
    EXPECT_EQ(BgSoundController::Instance(), music);
    EXPECT_TRUE(music->getComponent<AudioSource>()->isPlaying());
    // A count of 1 shows the music ran on without a restart, which isPlaying alone would not
    // reveal.
    EXPECT_EQ(music->getComponent<AudioSource>()->playCount(), 1);
    // Finding the new marker proves that the scene really was loaded, so the survivor is not just
    // left over from a load that did nothing.
    EXPECT_NE(engine().findObject(std::string(scene) + "Marker"), nullptr);
  }
  EXPECT_EQ(engine().findAllWithTag("Music").size(), 1u);
}

}  // namespace
}  // namespace sp::test
