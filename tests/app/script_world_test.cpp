/*
 * Checks the script features that reach further into the game world: transforms, animator
 * parameters, object references, event counts and refused scenes. Passing scripts go through
 * runText and must print exactly the summary from allPassed, so a single failed line of whatever
 * kind breaks the comparison. The failing lines at the end have no test body here: they run
 * through the TEST_P in script_runner_test.cpp, so both files have to be linked into one program.
 */
#include <gtest/gtest.h>

#include "script_run.h"

namespace sp::script {
namespace {

using test_run::allPassed;
using test_run::FailingLine;
using test_run::runText;
using test_run::ScriptFailure;

TEST(ScriptWorld, TransformsAnimatorsFlagsAndObjectsReadAndWrite) {
  // Pack sits at local [0, 0, 1] under Walker. Scale 2 makes that [0, 0, 2], a 90 degree turn
  // about y makes it [2, 0, 0], and Walker's [1, 2, 3] gives [3, 2, 3]. Writing [1, 0] sets z to 0
  // and does not keep the old 1, hence [2, 0, 10]. Positions match within a small tolerance:
  // 3.0004 passes for 3, 3.01 does not. Rotations compare as orientations, so 90 equals -270 and
  // [170, 200, 210] equals [10, 20, 30].
  const std::string script = R"(
scene ScriptWorld
expect object "Walker".position == [1, 2, 3]
expect object "Walker".rotation == [0, 90, 0]
expect object "Walker".rotation == [0, -270, 0]
expect object "Walker".rotation != [0, 90.1, 0]
expect object "Walker".scale == [2, 2, 2]
expect object "Pack".localPosition == [0, 0, 1]
expect object "Pack".position == [3, 2, 3]
expect ScriptProbe#Walker.position == [1, 2, 3.0004]
expect ScriptProbe#Walker.position != [1, 2, 3.01]
set object "Walker".position [0, 0, 10]
set object "Walker".rotation [0, 0, 0]
expect object "Pack".position == [0, 0, 12]
set object "Pack".localPosition [1, 0]
expect object "Pack".position == [2, 0, 10]
set object "Walker".scale [1, 1, 1]
expect object "Pack".position == [1, 0, 10]
set object "Walker".rotation [10, 20, 30]
expect object "Walker".rotation == [170, 200, 210]
expect object "Walker".rotation == [10, 20, 30]

expect Animator#Walker.bool "isDead" == false
set Animator#Walker.bool "isDead" true
expect object "Walker".bool "isDead" == true
expect ScriptProbe#Walker.trigger "isShoot" == 0
call ScriptProbe#Walker.shoot
call ScriptProbe#Walker.shoot
expect Animator#Walker.trigger "isShoot" == 2

expect ScriptProbe#Walker.enabled == true
set ScriptProbe#Walker.enabled false
frames 3
expect ScriptProbe#Walker.enabled == false
expect ScriptProbe#Walker.updates == 1
set ScriptProbe#Walker.enabled true
frames 1
expect ScriptProbe#Walker.updates == 2

expect object "Mine 1" exists
expect object "Blast".active == false
enter "Mine 1" Rider
expect object "Mine 1".active == false
expect object "Blast".active == true
expect object "Blast".position == [0, 0, 20]
expect object "Mine 1" exists == true
advance 2.1
expect object "Mine 1" exists == false
expect object "Blast" exists == true
expect object "Nothing here" exists == false
)";
  // The later blocks depend on order too. Two shoot calls leave the trigger count at 2. The
  // disabled probe still reads 1 update after three frames, and one enabled frame makes it 2. The
  // mine is first only inactive, so it still exists, and it is gone once 2.1 s have passed.
  const auto run = runText(script);
  EXPECT_EQ(run.output, allPassed(script));
}

TEST(ScriptWorld, ReferencesCompareByTheObjectTheyLeadToAndAreSetByName) {
  // A component reference equals the object that carries the component, so the Text in caption
  // matches object "Caption". Setting works the other way round: partner takes the ScriptProbe
  // found on the named object.
  const std::string script = R"(
expect ScriptProbe#Hub.partner == object "Helper"
expect ScriptProbe#Hub.partner != object "Hub"
expect ScriptProbe#Hub.panel == object "Panel"
expect ScriptProbe#Hub.caption == object "Caption"
expect ScriptProbe#Helper.panel == none
expect ScriptProbe#Hub.panel != none
set ScriptProbe#Helper.panel object "Caption"
expect ScriptProbe#Helper.panel == object "Caption"
expect ScriptProbe#Helper.panel.text == "0 / 2"
set ScriptProbe#Hub.partner object "Hub"
expect ScriptProbe#Hub.partner.label == "hub"
set ScriptProbe#Hub.caption none
expect ScriptProbe#Hub.caption == none
until ScriptProbe#Hub.partner == object "Hub" within 0
)";
  const auto run = runText(script);
  // The closing until is not part of the expected total, since only expect lines are counted. Its
  // limit of 0 is enough because the comparison already holds before a frame runs.
  EXPECT_EQ(run.output, allPassed(script));
}

TEST(ScriptWorld, CountsLevelsSavesAndAddressesSinceTheGameStarted) {
  // Two kinds of count differ at the restart: log lines and analytics events add up over the whole
  // run, so the scene load is found twice, while store.saves and app.openedUrl begin again with
  // each start. Quotes matter in store paths: store.saves is the number of saves, store."saves" is
  // an ordinary stored value, and writing 7 to the latter leaves the former at 2.
  const std::string script = R"(
expect log count "Scene loaded: ScriptTest" == 1
expect error log count "Scene loaded" == 0
expect log count "nothing like it" == 0
call ScriptProbe#Hub.say "one"
call ScriptProbe#Hub.say "one"
expect log count "probe says one" == 2
expect log count "probe says" >= 2
expect no error log "probe says"
call ScriptProbe#Hub.open "file:///etc/passwd"
expect error log "Refused to open \"file:///etc/passwd\""
expect error log count "Refused to open" == 1
expect app.openedUrl == ""
call ScriptProbe#Hub.open "https://example.com/rate"
expect app.openedUrl == "https://example.com/rate"

call Analytics.LogScreen "Garage"
call Analytics.LogScreen "Garage"
expect analytics count "screenName:Garage" == 2
expect analytics count "screenName:Shop" == 0
call Analytics.LogLevelStart 3
expect progression count start LevelStart LevelNO 3 == 1
expect progression count start LevelStart LevelNO 4 == 0

expect store.saves == 0
call ScriptProbe#Hub.save
call ScriptProbe#Hub.save
expect store.saves == 2
set store."saves" 7
expect store."saves" == 7
expect store.saves == 2
restart
expect store.saves == 0
expect app.openedUrl == ""
expect log count "Scene loaded: ScriptTest" == 2
expect analytics count "screenName:Garage" == 2
)";
  const auto run = runText(script);
  EXPECT_EQ(run.output, allPassed(script));
}

TEST(ScriptWorld, RefusedSceneLeavesTheRunningOneInPlace) {
  // The add turns count from 2 into 5, a value that a reloaded ScriptTest would not have, so
  // finding 5 shows that the old scene was kept and not loaded again. The final frame shows that
  // it still updates, and a total of 1 means the refused loads ran no frames of their own.
  const std::string script = R"(
call ScriptProbe#Hub.add 3
expect scene Broken refused
expect scene Broken refused "Probe"
expect scene Missing refused
expect scene == "ScriptTest"
expect ScriptProbe#Hub.count == 5
frames 1
expect ScriptProbe#Hub.updates == 1
)";
  const auto run = runText(script);
  EXPECT_EQ(run.output, allPassed(script));
}

// The prefix WorldLines must differ from the Lines used by the other instantiation of this suite,
// or test names would clash. Some entries sit right at a limit: 1e39 is beyond the largest float,
// about 3.4e38, and 1.5 is a number but not a count. A vector compared with 0 is reported as an
// ordinary mismatch, whereas ordering vectors or references with < is rejected as a comparison.
INSTANTIATE_TEST_SUITE_P(
    WorldLines, ScriptFailure,
    ::testing::Values(
        FailingLine{"expect object \"Hub\".position == [0, 0, 1]",
                    "expected [0, 0, 1], found [0, 0, 0]"},
        FailingLine{"expect object \"Hub\".position < [0, 0, 1]",
                    "vectors can only be compared with =="},
        FailingLine{"expect object \"Hub\".position == 0", "expected 0, found [0, 0, 0]"},
        FailingLine{"set object \"Hub\".position 3", "expected a vector, found 3"},
        FailingLine{"set object \"Hub\".position [1, 2, 3, 4]", "two or three numbers"},
        FailingLine{"set object \"Hub\".position [1, x, 3]", "\"x\" is not a number"},
        FailingLine{"set object \"Hub\".position [1e39, 0, 0]", "is too large"},
        FailingLine{"set object \"Hub\".position [1, 2", "a bracket is not closed"},
        FailingLine{"expect object \"Hub\".enabled == true", "belongs to one of its components"},
        FailingLine{"expect ScriptProbe#Hub.bool == true", ".bool needs the parameter's name"},
        FailingLine{"expect ScriptProbe#Hub.bool \"isDead\" == true",
                    "object \"Hub\" has no Animator"},
        FailingLine{"expect ScriptProbe#Hub.count \"x\" == 1", "\"x\" is not a comparison"},
        FailingLine{"call ScriptProbe#Hub.bool \"x\"", "is a value, not an operation"},
        FailingLine{"expect object \"Ghost\" exists == true == 1", "usage: expect"},
        FailingLine{"expect ScriptProbe#Hub.partner == object \"Ghost\"",
                    "there is no object named \"Ghost\""},
        FailingLine{"expect ScriptProbe#Hub.partner == object \"Hub\"",
                    "expected object \"Hub\", found ScriptProbe on \"Helper\""},
        FailingLine{"expect ScriptProbe#Hub.partner < object \"Hub\"",
                    "references can only be compared"},
        FailingLine{"set ScriptProbe#Hub.bar object \"Panel\"", "expected a component reference"},
        FailingLine{"set ScriptProbe#Hub.count none", "expected a number"},
        FailingLine{"expect log count \"Scene loaded\" == 2",
                    "expected 2 log lines containing \"Scene loaded\", found 1"},
        FailingLine{"expect error log count \"x\" > 0",
                    "expected > 0 error lines containing \"x\", found 0"},
        FailingLine{"expect no log count \"x\" == 0", "expect no cannot count"},
        FailingLine{"expect log count \"x\" == many", "many is not a value"},
        FailingLine{"expect log count \"x\" == 1.5", "1.5 is not a count"},
        FailingLine{"expect log count \"x\"", "usage: expect"},
        FailingLine{"expect error log \"Scene loaded\"",
                    "an information line has it: \"Scene loaded: ScriptTest\""},
        FailingLine{"expect analytics count \"screenName:Garage\" == 1",
                    "expected 1 design events \"screenName:Garage\", found 0"},
        FailingLine{"expect progression count start LevelStart LevelNO == 1", "== is not a value"},
        FailingLine{"expect store.saves == 1", "expected 1, found 0"},
        FailingLine{"set store.saves 3", "store.saves cannot be written"},
        FailingLine{"expect app.url == \"\"", "use app.openedUrl"},
        FailingLine{"expect scene ScriptOther refused", "was loaded, not refused"},
        FailingLine{"expect scene Broken refused \"disk full\"",
                    "expected a refusal containing \"disk full\", found"},
        FailingLine{"expect scene ../scenes/Broken refused", "is not a scene name"},
        FailingLine{"expect no scene Broken refused", "expect no works with"}));

}  // namespace
}  // namespace sp::script
