/*
 * Drives the engine by simulated seconds or single frames and checks what happened in between.
 * Delayed calls and routines leave lines in the probe's journal, which the tests count after
 * changing the time scale, deactivating the object or destroying it. Background loads are followed
 * through the progress and activation flag of their operation. The remaining tests load small
 * scenes to check refusal messages, field values and references, and call named operations and
 * field setters directly.
 */
#include <gmock/gmock.h>
#include <ostream>

#include "platform/engine_fixture.h"
#include "platform_fixture_types.h"

namespace sp::test {
namespace {

using ::testing::ElementsAre;

class TimingTest : public EngineTest {
 protected:
  void SetUp() override {
    Probe::journal().clear();
    object_ = &engine().createObject("p");
    probe_ = object_->addComponent<Probe>();
    // Creating the object and adding the component may already have written lines. Clearing again
    // lets a test compare the whole journal, as the routine test does with its single expected
    // entry.
    Probe::journal().clear();
  }
  std::vector<std::string>& journal() { return Probe::journal(); }
  // The engine owns the object and its component, so neither pointer may be used once a test has
  // destroyed the object and run on.
  GameObject* object_ = nullptr;
  Probe* probe_ = nullptr;
};

TEST_F(TimingTest, DelayedCallsRunAfterTheirDelayAndStallAtTimeScaleZero) {
  probe_->invoke("ping", 1.0f);
  engine().runSeconds(0.95);
  // The empty check comes first because back() may not be called on an empty journal.
  EXPECT_TRUE(journal().empty() || journal().back() != "p ping");
  engine().setTimeScale(0);
  engine().runSeconds(5);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p ping"), 0);
  engine().setTimeScale(1);
  // The 5 seconds at scale zero add no game time, so 0.95 and 0.1 make 1.05 seconds, just past the
  // delay of 1.
  engine().runSeconds(0.1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p ping"), 1);
}

TEST_F(TimingTest, PendingCallsOfOneNameAreIndependent) {
  probe_->invoke("ping", 0.5f);
  probe_->invoke("ping", 1.0f);
  EXPECT_EQ(engine().pendingInvokes(*probe_, "ping"), 2);
  engine().runSeconds(0.6);
  EXPECT_EQ(engine().pendingInvokes(*probe_, "ping"), 1);
  // Now 1.1 seconds in, past both delays. The first call must not have used up or replaced the
  // second.
  engine().runSeconds(0.5);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p ping"), 2);
}

TEST_F(TimingTest, DelayedCallsKeepRunningWhileInactiveAndAreCancelledByDestruction) {
  probe_->invoke("ping", 0.5f);
  // Unlike a routine, a delayed call is not ended by deactivating its object.
  object_->setActive(false);
  engine().runSeconds(0.6);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p ping"), 1);
  probe_->invoke("ping", 0.5f);
  engine().destroy(*object_);
  engine().runSeconds(1);
  // Still the one call from before: the second was pending when the object was destroyed and must
  // not run.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p ping"), 1);
}

TEST_F(TimingTest, UnknownDelayedCallNameWritesAnErrorAndRunsNothing) {
  probe_->invoke("noSuchThing", 0.1f);
  engine().runSeconds(0.2);
  EXPECT_TRUE(logContains("Delayed call \"noSuchThing\""));
  // Only the probe's own moments ran: no operation was reached under another name.
  for (const std::string& entry : journal())
    EXPECT_TRUE(entry == "p start" || entry == "p update") << entry;
}

TEST_F(TimingTest, RoutineRunsAtOnceUntilItsFirstWaitAndCountsGameTime) {
  probe_->startRoutine(probe_->waitThenNote(1.0));
  // No frame has run yet, so this line can only come from startRoutine itself.
  EXPECT_THAT(journal(), ElementsAre("p routine begins"));
  engine().setTimeScale(0);
  engine().runSeconds(3);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p routine waited"), 0);
  engine().setTimeScale(1);
  journal().clear();
  // The 3 seconds at scale zero counted for nothing, so the whole wait is still ahead. The extra
  // 0.02 is a little more than one frame.
  engine().runSeconds(1.02);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p routine waited"), 1);
}

TEST_F(TimingTest, RealTimeWaitIgnoresTheTimeScale) {
  engine().setTimeScale(0);
  probe_->startRoutine(probe_->waitRealThenNote(0.5));
  // The scale is still zero, so only real time can carry the wait past its 0.5 seconds.
  engine().runSeconds(0.55);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p real wait over"), 1);
}

TEST_F(TimingTest, RoutineEndsWhenItsObjectIsDeactivatedAndDoesNotResumeOnReactivation) {
  probe_->startRoutine(probe_->everyFrame());
  engine().runFrames(2);
  EXPECT_EQ(engine().runningRoutines(*probe_), 1);
  object_->setActive(false);
  // Lets one frame pass while the object is inactive, so that the reactivation below comes after
  // the routine has been ended.
  engine().runFrame();
  object_->setActive(true);
  // Drops the ticks written before the deactivation; any found later would mean the routine had
  // resumed.
  journal().clear();
  engine().runFrames(3);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p tick"), 0);
  EXPECT_EQ(engine().runningRoutines(*probe_), 0);
}

TEST_F(TimingTest, RoutineEndsWhenItsObjectIsDestroyed) {
  probe_->startRoutine(probe_->waitThenNote(0.5));
  engine().destroy(*object_);
  // Runs twice as long as the wait, so a routine that had outlived its object would have written
  // its line by now.
  engine().runSeconds(1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p routine waited"), 0);
}

TEST_F(TimingTest, GameTimeFollowsTheTimeScaleRealTimeDoesNot) {
  engine().runSeconds(1.0);
  const auto framesBefore = engine().time().frameCount;
  // One second is 60 frames, so each frame advances real time by 1/60 of a second.
  EXPECT_EQ(framesBefore, 60);
  EXPECT_NEAR(engine().time().gameTime, 1.0, 1e-9);
  engine().setTimeScale(0);
  engine().runSeconds(1.0);
  EXPECT_NEAR(engine().time().gameTime, 1.0, 1e-9);
  EXPECT_NEAR(engine().time().realTime, 2.0, 1e-9);
}

class BackgroundLoadTest : public EngineTest {};

TEST_F(BackgroundLoadTest, ProgressClimbsToNinetyPercentThenWaitsForActivation) {
  ASSERT_TRUE(load(R"({"objects": []})", "Here"));
  auto operation = engine().loadSceneInBackground("Far");
  // Set before the first frame runs, so the load cannot activate before its progress has been
  // watched.
  operation->allowSceneActivation = false;
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    engine().runFrame();
    seen.push_back(operation->progress);
  }
  // Progress rises by 0.3 a frame and then holds at 0.9 for as long as activation is withheld.
  EXPECT_THAT(seen, ElementsAre(0.3f, 0.6f, 0.9f, 0.9f, 0.9f));
  EXPECT_FALSE(operation->isDone);
  EXPECT_EQ(engine().activeSceneName(), "Here");
  operation->allowSceneActivation = true;
  // Allowing activation changes nothing by itself; the scene is switched during the next frame.
  engine().runFrame();
  EXPECT_TRUE(operation->isDone);
  EXPECT_EQ(engine().activeSceneName(), "Far");
  EXPECT_NE(engine().findObject("far-probe"), nullptr);
}

TEST_F(BackgroundLoadTest, RoutineWaitsOnALoadItDoesNotKeep) {
  Probe::journal().clear();
  ASSERT_TRUE(load(R"({"objects": [{"id": 1, "name": "keeper", "survives": true,
                                    "components": [{"type": "Probe"}]}]})",
                   "Here"));
  // The object is marked as surviving, so it and its routine are still there once "Far" has
  // replaced the scene that created them.
  Probe* keeper = engine().findObject("keeper")->getComponent<Probe>();
  keeper->startRoutine(keeper->loadThenNote("Far"));
  engine().runFrames(3);
  EXPECT_EQ(engine().activeSceneName(), "Here");
  // Three frames bring the load to 0.9 and the fourth activates it. The routine resumes within
  // that same frame, so its line is already the last in the journal.
  engine().runFrame();
  EXPECT_EQ(Probe::journal().back(), "keeper loaded Far");
}

TEST_F(BackgroundLoadTest, RefusedFileLeavesTheSceneAndNamesFileObjectAndField) {
  ASSERT_TRUE(load(R"({"objects": [{"id": 1, "name": "keep"}]})", "Here"));
  EXPECT_FALSE(engine().loadSceneNow("Broken"));
  EXPECT_EQ(engine().activeSceneName(), "Here");
  EXPECT_NE(engine().findObject("keep"), nullptr);
  // The object is named by id and name, then the component and the field, so the faulty entry can
  // be found from the log alone.
  EXPECT_TRUE(
      logContains("scenes/Broken.json: object 2 (\"bad\"), component Probe, field target: no "
                  "object with id 99"));
}

// A faulty scene and a piece of the message it must log. The suite passes no name generator, so
// gtest numbers the cases and the scene text is what tells them apart.
struct RefusalCase {
  const char* json;
  const char* message;
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.json;
}

class SceneRefusalTest : public EngineTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SceneRefusalTest, MalformedSceneIsRefusedWithAClearMessage) {
  EXPECT_FALSE(load(GetParam().json, "Bad"));
  EXPECT_TRUE(logContains(GetParam().message)) << GetParam().message;
}

// An object whose id cannot be read is shown as "object ?", and one without a name goes by
// "GameObject". List entries are counted from 0, so in [1, 5] the missing object is entry 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneRefusalTest,
    ::testing::Values(
        RefusalCase{R"({"things": []})",
                    "scenes/Bad.json: expected an object with an \"objects\" list"},
        RefusalCase{R"({"objects": [{"id": "one", "name": "x"}]})", "object ? (\"x\"), field id"},
        RefusalCase{R"({"objects": [{"id": 1}, {"id": 1}]})", "the id is used twice"},
        RefusalCase{R"({"objects": [{"id": 1, "parent": 7}]})",
                    "field parent: no object with id 7"},
        RefusalCase{R"({"objects": [{"id": 1, "parent": 2}, {"id": 2, "parent": 1}]})",
                    "the parents form a loop"},
        RefusalCase{R"({"objects": [{"id": 1, "components": [{"type": "Nope"}]}]})",
                    "component Nope: no such component type"},
        RefusalCase{R"({"objects": [{"id": 1, "name": "o", "components": [{"type": "Probe",
                       "fields": {"counter": "three"}}]}]})",
                    "object 1 (\"o\"), component Probe, field counter: expected a number"},
        RefusalCase{R"({"objects": [{"id": 1, "components": [{"type": "Probe",
                       "fields": {"counter": 1.5}}]}]})",
                    "field counter: expected an integer"},
        RefusalCase{R"({"objects": [{"id": 1, "components": [{"type": "Probe",
                       "fields": {"colour": 1}}]}]})",
                    "field colour: no such field"},
        RefusalCase{R"({"objects": [{"id": 1}, {"id": 2, "components": [{"type": "Probe",
                       "fields": {"buddy": 1}}]}]})",
                    "field buddy: object 1 (\"GameObject\") carries no component"},
        RefusalCase{R"({"objects": [{"id": 1, "components": [{"type": "Probe",
                       "fields": {"items": [1, 5]}}]}]})",
                    "field items: entry 1: no object with id 5"}));

TEST_F(EngineTest, SceneFieldsAndReferencesAreWired) {
  // Object 1 refers to object 2, which is listed after it. The same id serves both kinds of
  // reference: target takes the object itself, buddy the Probe that it carries.
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "a", "components": [{"type": "Probe", "fields":
      {"counter": 3, "speed": 2.5, "label": "hi", "target": 2, "buddy": 2, "items": [2, 1]}}]},
    {"id": 2, "name": "b", "components": [{"type": "Probe"}]}]})"));
  auto* a = engine().findObject("a")->getComponent<Probe>();
  auto* b = engine().findObject("b");
  EXPECT_EQ(a->counter, 3);
  EXPECT_FLOAT_EQ(a->speed, 2.5f);
  EXPECT_EQ(a->label, "hi");
  EXPECT_EQ(a->target.get(), b);
  EXPECT_EQ(a->buddy.get(), b->getComponent<Probe>());
  ASSERT_EQ(a->items.size(), 2u);
  // The second entry is id 1, the object that holds the list, so a reference to itself must work
  // too.
  EXPECT_EQ(a->items[1].get(), engine().findObject("a"));
}

TEST_F(EngineTest, NamedOperationsCheckTheirArgument) {
  GameObject& o = engine().createObject("o");
  auto* probe = o.addComponent<Probe>();
  // An empty result means the call succeeded; otherwise the result is the error text.
  EXPECT_EQ(callOp(probe->type(), static_cast<Component*>(probe), "add", Value(4)), "");
  EXPECT_EQ(probe->counter, 4);
  EXPECT_NE(callOp(probe->type(), static_cast<Component*>(probe), "add", Value("x")), "");
  // The operation "ping" takes no argument, so passing one is an error rather than being ignored.
  EXPECT_NE(callOp(probe->type(), static_cast<Component*>(probe), "ping", Value(1)), "");
  EXPECT_NE(callOp(probe->type(), static_cast<Component*>(probe), "nothing", Value()), "");
  // Still 4, so the refused calls changed nothing.
  EXPECT_EQ(probe->counter, 4);
}

}  // namespace
}  // namespace sp::test

namespace sp::test {
namespace {

TEST_F(EngineTest, NumbersOutsideAFieldsRangeAreRefused) {
  // The first value is too large for a float, the other two for a 32-bit integer. Simply cut to 32
  // bits, 4294967296 would become 0 and 18446744073709551615 would become -1, both of which look
  // valid.
  for (const char* fields : {R"({"speed": 1e300})", R"({"counter": 4294967296})",
                             R"({"counter": 18446744073709551615})"}) {
    // Without this, the message logged for one value would satisfy the check for the next.
    clearLog();
    EXPECT_FALSE(
        load(std::string(R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": )") +
             fields + "}]}]}"))
        << fields;
    EXPECT_TRUE(logContains("out of range")) << fields;
  }
  GameObject& o = engine().createObject("o");
  auto* probe = o.addComponent<Probe>();
  const FieldDesc* counter = probe->type().field("counter");
  // The value 9.3e18 is beyond even a signed 64-bit integer, and 2147483648 is one above the
  // largest 32-bit one. The lowest, -2147483648, still fits and must be accepted.
  EXPECT_NE(counter->set(static_cast<Component*>(probe), Value(9.3e18)), "");
  EXPECT_NE(counter->set(static_cast<Component*>(probe), Value(2147483648.0)), "");
  EXPECT_EQ(counter->set(static_cast<Component*>(probe), Value(-2147483648.0)), "");
  // Written as a subtraction because 2147483648 by itself does not fit in an int, and the minus
  // sign is applied only afterwards.
  EXPECT_EQ(probe->counter, -2147483647 - 1);
}

}  // namespace
}  // namespace sp::test
