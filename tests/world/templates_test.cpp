/*
 * Runs the game's real templates in a live engine and checks that each one is wired up to do its
 * job. The fixture swaps in an engine that reads the shipped assets folder, and tests then place
 * templates by name, reach into their children, work sliders and buttons, and let game time pass.
 * Where a test picks a machine through GameConstants, it does so before placing the template. Most
 * tests end by requiring that no error was logged, which catches broken references inside a
 * template as well as wrong behaviour.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/hold_control.h"
#include "platform/engine/light.h"
#include "platform/engine/ui.h"
#include "platform/packages/constant_motion.h"
#include "platform/packages/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "world/bg_sound_controller.h"
#include "world/crane_animations.h"
#include "world/flashers.h"
#include "world/fork_lifter_controller.h"
#include "world/rotate_around.h"
#include "world/traffic.h"
#include "world/upright_vehicles.h"
#include "world/world_fixture.h"

namespace sp::test {
namespace {

// The game's own templates (assets/templates/), placed as the gameplay scene places them.
class TemplatesTest : public WorldTest {
 protected:
  TemplatesTest() {
    // The old engine is released first because assigning a new one directly would construct it
    // while the old one still existed. The data folder is kept and only the assets folder differs.
    engine_.reset();
    EngineConfig config;
    config.dataDir = dataDir_;
    config.assetsDir = std::filesystem::path(SP_SOURCE_DIR) / "assets";
    engine_ = std::make_unique<Engine>(config);
  }

  // Fails with the template's name and then throws, because a function returning a reference has
  // nothing to return for null and gtest's ASSERT macros need a void function.
  GameObject& place(const std::string& name, const glm::vec3& at = {0, 0, 0}) {
    GameObject* placed = engine().instantiate(name, at, glm::quat(1, 0, 0, 0));
    EXPECT_NE(placed, nullptr) << name;
    if (!placed) throw std::runtime_error("template " + name + " was refused");
    return *placed;
  }
  // Looks two levels down and no deeper, going through each child's own children before the next
  // sibling, and returns the first match. A missing name throws, which ends the test as failed.
  GameObject& child(const GameObject& root, const std::string& name) {
    for (GameObject* c : root.children()) {
      if (c->name() == name) return *c;
      for (GameObject* g : c->children())
        if (g->name() == name) return *g;
    }
    throw std::runtime_error("no child " + name + " under " + root.name());
  }
  // An empty text is found in every line, so this counts all errors. The streamed log line is
  // evaluated only on failure, when the log has at least one line.
  void expectNoErrors() { EXPECT_EQ(errorsWith(""), 0) << logLines().back().text; }
};

// A missing part and a disabled one both count as not driven.
template <class T>
bool drivenBy(const GameObject& root) {
  const T* part = root.getComponentInChildren<T>();
  return part != nullptr && part->enabled();
}

// Each template places the part that gives it its behaviour, live, and runs without an error.
TEST_F(TemplatesTest, EveryTemplatePlacesWhatDrivesIt) {
  // Each instantiation of drivenBy has the same signature, so checks for different component types
  // fit in one table of plain function pointers. A new template needs only a row here.
  const std::pair<const char*, bool (*)(const GameObject&)> cases[] = {
      {"traffic_car", &drivenBy<Traffic>},
      {"police_car", &drivenBy<SirenScript>},
      {"tram", &drivenBy<StraightTram>},
      {"direction_sign", &drivenBy<DirectionArrowAnim>},
      {"circling_prop", &drivenBy<RotateAround>},
      {"background_music", &drivenBy<BgSoundController>},
      {"fork_lifter", &drivenBy<ForkLifterController>},
      {"construction_machine", &drivenBy<CraneAnimations>},
  };
  for (const auto& [name, driven] : cases) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(driven(place(name)));
  }
  // All the placed templates share one engine and run side by side for 120 frames.
  runGameSeconds(2);
  expectNoErrors();
}

TEST_F(TemplatesTest, TrafficCarOnAPathHaltsForThePlayerWithItsWheels) {
  GameObject& car = place("traffic_car");
  EXPECT_EQ(car.tag(), "traffic");
  // Replaces the path with a single point at z 100, beyond the rider at z 40, so the car has to
  // meet him on the way.
  car.getComponent<PathFollower>()->points = {{0, 0, 100}};
  GameObject& rider = engine().createObject("Rider");
  rider.setTag("Player");
  rider.transform().setPosition({0, 1, 40});
  rider.addComponent<BoxCollider>();
  runGameSeconds(2);
  // Still driving after two seconds, so the later halt comes from reaching the rider and not from
  // a car that never started.
  EXPECT_FALSE(car.getComponent<Traffic>()->isStopped);
  // The car drives up to the rider standing on its path until its sensing volume reaches him.
  runGameSeconds(8);
  EXPECT_TRUE(car.getComponent<Traffic>()->isStopped);
  EXPECT_LT(car.transform().position().z, 40.0f);
  // Takes every direct child of the car to be a wheel with a ConstantMotion; a child added to the
  // template without one would break this loop.
  for (GameObject* wheel : car.children())
    EXPECT_FALSE(wheel->getComponent<ConstantMotion>()->enabled()) << wheel->name();
  expectNoErrors();
}

// Two cars placed on one road with their paths set by overrides: the front one halts for the
// rider, the one behind runs up to it and halts too; both drive on once the rider has gone.
TEST_F(TemplatesTest, CarsPlacedOnOneRoadQueueBehindTheRiderAndDriveOn) {
  // The front car starts at z 20 and the rear one at z 0, with the rider at z 45 and the road's
  // end at z 300. The overrides set component fields by name, and the speed of 12 is given to the
  // rear car only.
  ASSERT_TRUE(engine().loadSceneFromJson(nlohmann::json::parse(R"({"objects": [
    {"name": "Road", "children": [{"name": "End", "position": [0, 0, 300]}]},
    {"template": "traffic_car", "name": "Front", "position": [0, 0, 20],
     "overrides": {"PathFollower.path": "Road"}},
    {"template": "police_car", "name": "Behind", "position": [0, 0, 0],
     "overrides": {"PathFollower.path": "Road", "PathFollower.speed": 12}},
    {"name": "Rider", "tag": "Player", "position": [0, 1, 45],
     "components": [{"type": "BoxCollider"}]}]})"),
                                         "Street", "scenes/Street.json"));
  auto* front = engine().findObject("Front")->getComponent<Traffic>();
  auto* behind = engine().findObject("Behind")->getComponent<Traffic>();
  runGameSeconds(12);
  EXPECT_TRUE(front->isStopped);
  EXPECT_TRUE(behind->isStopped);
  EXPECT_LT(behind->transform().position().z, front->transform().position().z);

  // Moves the rider 100 units sideways, off the road, without destroying him.
  engine().findObject("Rider")->transform().setPosition({100, 1, 45});
  // The front car waits before driving on: it is still halted 4.5 s after the rider has gone and
  // moving by 5.5 s. The rear car is given until 11.5 s, since it can only follow once the front
  // one has pulled away.
  runGameSeconds(4.5);
  EXPECT_TRUE(front->isStopped);
  runGameSeconds(1);
  EXPECT_FALSE(front->isStopped);
  runGameSeconds(6);
  EXPECT_FALSE(behind->isStopped);
  expectNoErrors();
}

TEST_F(TemplatesTest, PoliceCarFlashesItsSirenAndLightBar) {
  GameObject& car = place("police_car");
  engine().runFrame();
  GameObject& left = child(car, "SirenLeft");
  GameObject& red = child(car, "RedLightOuter");
  GameObject& blue = child(car, "BlueLightOuter");
  EXPECT_TRUE(left.activeSelf());
  EXPECT_TRUE(red.activeSelf());
  EXPECT_FALSE(blue.activeSelf());
  // Rounds to 33 frames, enough for the light bar to have changed from red to blue.
  runGameSeconds(0.55);
  EXPECT_FALSE(red.activeSelf());
  EXPECT_TRUE(blue.activeSelf());
  expectNoErrors();
}

TEST_F(TemplatesTest, ForkLifterTiltsOnlyWhileItsControlIsHeld) {
  GameObject& lifter = place("fork_lifter");
  GameObject& fork = child(lifter, "Fork");
  auto* slider = child(lifter, "LiftSlider").getComponent<Slider>();
  auto* hold = child(lifter, "LiftHold").getComponent<HoldControl>();
  engine().runFrame();
  // An empty string means the press was accepted; the same holds for pointerUp and for a button's
  // click.
  ASSERT_EQ(hold->pointerDown(), "");
  slider->setValue(0.5f);
  engine().runFrames(10);
  const glm::quat tilted = fork.transform().localRotation();
  // The dot with the identity rotation falls below 0.9999 once the fork has turned by more than
  // about 1.6 degrees.
  EXPECT_LT(glm::abs(glm::dot(tilted, glm::quat(1, 0, 0, 0))), 0.9999f);
  ASSERT_EQ(hold->pointerUp(), "");
  engine().runFrames(10);
  // The slider still stands at 0.5, so only the released control can be what stops the tilt. The
  // comparison is exact because the fork must not move at all.
  EXPECT_EQ(fork.transform().localRotation(), tilted);
  expectNoErrors();
}

TEST_F(TemplatesTest, ConstructionMachineHoldsTheSelectedMachineAndSwitchesItsDrill) {
  GameConstants::activeCharacter = 4;
  GameObject& machine = place("construction_machine");
  GameObject& basket = child(machine, "TruckBasket");
  // Starts the basket away from its held pose, so the check sees the script move it: z goes from
  // 20 to 50 and y from 0 to -90 within one frame.
  basket.transform().setLocalEulerAngles({0, 0, 20});
  engine().runFrame();
  EXPECT_NEAR(glm::abs(glm::dot(basket.transform().localRotation(), quatFromEuler({0, -90, 50}))),
              1.0f, 1e-5f);
  ASSERT_EQ(child(machine, "DrillOn").getComponent<Button>()->click(), "");
  // The click has to reach both the drill's animator and the shared game state.
  EXPECT_TRUE(child(machine, "Drill").getComponent<Animator>()->getBool("isTrue"));
  EXPECT_TRUE(GameConstants::drillerCheck);
  expectNoErrors();
}

// 5 degrees a frame at full slider, held at the excavator body's 130 degrees; still once a hold
// control has been released.
TEST_F(TemplatesTest, ConstructionMachineTurnsTheSelectedMachineBySliderWithinItsRange) {
  GameConstants::activeCharacter = 3;
  GameObject& machine = place("construction_machine");
  GameObject& body = child(machine, "ExcavatorMainBody");
  // Reads the body's turn about z afresh at each call.
  auto angle = [&] { return eulerFromQuat(body.transform().localRotation()).z; };
  engine().runFrame();
  ASSERT_NEAR(angle(), 10, 1e-3);
  child(machine, "BodySlider").getComponent<Slider>()->setValue(1);
  engine().runFrame();
  EXPECT_NEAR(angle(), 15, 1e-3);
  // Thirty frames at 5 degrees would carry 15 to 165, so the limit has to stop it at 130.
  engine().runFrames(30);
  EXPECT_NEAR(angle(), 130, 1e-3);
  child(machine, "BodySlider").getComponent<Slider>()->setValue(-1);
  // Two frames back from 130 give 120. Had the turn gone on adding up past the limit to 165, the
  // body would still be at 130 here.
  engine().runFrames(2);
  EXPECT_NEAR(angle(), 120, 1e-3);
  // The slider is left at -1, so without this flag two more frames would bring the body to 110.
  GameConstants::entryCheck = true;
  engine().runFrames(2);
  EXPECT_NEAR(angle(), 120, 1e-3);
  expectNoErrors();
}

TEST_F(TemplatesTest, MusicPlacedTwiceStaysOneObject) {
  place("background_music");
  place("background_music");
  engine().runFrame();
  // Counted after a frame has run, with both copies placed in the same scene and no load in
  // between.
  EXPECT_EQ(engine().findAllWithTag("Music").size(), 1u);
  EXPECT_TRUE(BgSoundController::Instance()->getComponent<AudioSource>()->isPlaying());
}

TEST_F(TemplatesTest, SignAndCirclingPropRunOnTheirOwn) {
  GameObject& sign = place("direction_sign");
  GameObject& prop = place("circling_prop", {50, 0, 0});
  GameObject& flyer = child(prop, "Flyer");
  const glm::vec3 start = flyer.transform().position();
  runGameSeconds(0.75);
  EXPECT_FALSE(child(sign, "Arrow1").activeSelf());
  EXPECT_TRUE(child(sign, "Arrow2").activeSelf());
  EXPECT_GT(glm::distance(flyer.transform().position(), start), 1.0f);
  // A circling flyer keeps its distance of 8 from the centre at height 6. That alone would not
  // prove movement, hence the separate check against its starting point.
  EXPECT_NEAR(glm::distance(flyer.transform().position(), glm::vec3(50, 6, 0)), 8.0f, 1e-3f);
}

}  // namespace
}  // namespace sp::test
