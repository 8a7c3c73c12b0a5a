/*
 * Checks the controller's links to its surroundings: the hooks that pass on to the rider's input,
 * the shoot buttons let go when a panel opens, and the behaviour with nothing wired. The first two
 * tests run in a started mission with the briefing dismissed. The last loads a bare scene and
 * calls operations by name through the registry, so an operation added to one of the four types is
 * covered without a change here.
 */
#include <gtest/gtest.h>

#include "mission/mission_fixture.h"
#include "platform/engine/registry.h"
#include "platform/packages/rider_motor.h"
#include "platform/packages/shooter_input.h"
#include "platform/packages/virtual_input.h"
#include "state/game_constants.h"

namespace sp::test {
namespace {

TEST_F(MissionTest, RiderControlHooksReachTheRidersInput) {
  startMission(10);
  dismissBriefing();
  auto* shooter = rider().getComponent<ShooterInput>();
  gpm().pointerDown();
  // Pressing turns alwaysAim off and releasing turns it on, so the flag is the opposite of the
  // pointer being held.
  EXPECT_FALSE(shooter->alwaysAim);
  gpm().pointerUp();
  EXPECT_TRUE(shooter->alwaysAim);
  gpm().blockingCheck(false);
  EXPECT_FALSE(shooter->blocking());
  gpm().blockingCheck(true);
  EXPECT_TRUE(shooter->blocking());
  gpm().isStrafeActive(true);
  EXPECT_TRUE(rider().getComponent<RiderMotor>()->walkByDefaultWhileStrafing);
}

TEST_F(MissionTest, PanelsReleaseHeldShootButtons) {
  startMission(10);
  dismissBriefing();
  // Pressed directly on the input, with no pointer behind them, so only the opening panel can
  // release them.
  VirtualInput::of(engine()).pressButton("RT");
  VirtualInput::of(engine()).pressButton("RT2");
  gpm().pauseGame();
  EXPECT_FALSE(VirtualInput::of(engine()).button("RT"));
  EXPECT_FALSE(VirtualInput::of(engine()).button("RT2"));
  gpm().resumeGame();
  // Held again after resuming, because GameOver() has to release the button by itself.
  VirtualInput::of(engine()).pressButton("RT");
  gpm().GameOver();
  EXPECT_FALSE(VirtualInput::of(engine()).button("RT"));
}

// Every operation a button, delayed call or script can name, on a controller, set-up and objective
// box that the scene has not wired at all: each reports what is missing and none fails.
TEST_F(MissionTest, UnwiredMissionComponentsReportInsteadOfFailing) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "Controller", "components": [{"type": "GamePlayManager", "fields":
      {"chaseTimer": true}}]},
    {"id": 2, "name": "Setup", "components": [{"type": "LevelManager"}]},
    {"id": 3, "name": "Box", "components": [{"type": "DialogScript"}, {"type": "Timer"}]}]})"));
  for (int mission : {1, 2, 9, 12}) {
    GameConstants::activeLevel = mission;
    // Eight is mission 12's kill count, so that pass also meets a completion rule with nothing
    // wired.
    GameConstants::enemyDeadCount = 8;
    // Start-up and per-frame code run before an operation is called.
    engine().runFrames(3);
    for (const char* typeName : {"GamePlayManager", "LevelManager", "DialogScript", "Timer"}) {
      const TypeDesc* type = Registry::instance().find(typeName);
      ASSERT_NE(type, nullptr);
      Component* component = engine().findComponents(*type, true).front();
      for (const OpDesc& op : type->ops) {
        // The two restart operations are skipped, so this test says nothing about them.
        if (op.name == "restartGame" || op.name == "restartGameWithAd") continue;
        std::vector<Value> args;
        // Arguments follow the kinds the operation declares. Kinds other than Int, Bool and Float
        // get a string.
        for (ArgKind kind : op.args)
          args.push_back(kind == ArgKind::Int     ? Value(2)
                         : kind == ArgKind::Bool  ? Value(true)
                         : kind == ArgKind::Float ? Value(1.0f)
                                                  : Value("x"));
        EXPECT_EQ(callOp(*type, component, op.name, args), "") << typeName << "." << op.name;
      }
    }
    // Longer than the two-second completion delay, so calls queued by the operations come due
    // while this mission number still applies.
    engine().runSeconds(3.5);
  }
  EXPECT_TRUE(logContains("is not set in the scene"));
}

}  // namespace
}  // namespace sp::test
