/*
 * Checks the order in which the engine calls components: per-frame updates, delayed calls, and the
 * effects of switching off, resting and destroying on both. Small component types write to the
 * journal shared with Probe or count their own calls, and the tests compare those records after a
 * known number of frames. The last part covers the pools that hold components, from the reuse of a
 * freed slot to the return of all slots after a large destruction. Destruction takes effect with a
 * frame, so tests run one after destroy() before they look.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>

#include "platform/engine/component_pool.h"
#include "platform/engine/registration.h"
#include "platform/engine_fixture.h"
#include "platform_fixture_types.h"

namespace sp::test {
namespace {

using ::testing::ElementsAre;

// A second every-frame type of the same execution order as Probe; it may switch off another
// component during its update.
class Echo : public Component {
 public:
  Handle<Component> silence;
  void onUpdate() override {
    Probe::journal().push_back(gameObject().name() + " echo");
    // The handle reads null when it is empty or its target is gone, and then nothing is switched
    // off.
    if (Component* c = silence.get()) c->setEnabled(false);
  }
  static void describe(TypeBuilder<Echo>&) {}
};
const AutoRegister<Echo> echoType("Echo");

// Schedules itself again, at once, every time it runs.
class Relay : public Component {
 public:
  int runs = 0;
  void relay() {
    ++runs;
    invoke("relay", 0);
  }
  // Calls are scheduled by name, so relay() must be listed here for invoke() to find it.
  static void describe(TypeBuilder<Relay>& t) { t.op("relay", &Relay::relay); }
};
const AutoRegister<Relay> relayType("Relay");

// Counts its updates and fixed updates; rests when told to.
class Sleeper : public Component {
 public:
  int updates = 0;
  int fixedUpdates = 0;
  void onUpdate() override { ++updates; }
  void onFixedUpdate() override { ++fixedUpdates; }
  void rest(bool resting) { setResting(resting); }
  static void describe(TypeBuilder<Sleeper>&) {}
};
const AutoRegister<Sleeper> sleeperType("Sleeper");

class DispatchOrderTest : public EngineTest {
 protected:
  // The journal is static and outlives a test, so lines from an earlier one must go first.
  void SetUp() override { Probe::journal().clear(); }
  static std::vector<std::string>& journal() { return Probe::journal(); }
  // The journal of one frame, moments other than updates left out.
  std::vector<std::string> updatesOfOneFrame() {
    // Starts from an empty journal, so that the result holds this frame alone. Callers that look
    // at the journal afterwards find only its lines.
    journal().clear();
    engine().runFrame();
    std::vector<std::string> updates;
    for (const auto& line : journal())
      if (line.ends_with(" update") || line.ends_with(" echo")) updates.push_back(line);
    return updates;
  }
};

// The object e is created last but its type has an earlier execution order, so it leads. The
// others share one order and run by creation, with the two types mixed rather than grouped.
TEST_F(DispatchOrderTest, TypesOfOneOrderInterleaveByCreationWhateverOrderTheyStartIn) {
  auto* a = engine().createObject("a").addComponent<Probe>();
  auto* b = engine().createObject("b").addComponent<Echo>();
  engine().createObject("c").addComponent<Probe>();
  auto* d = engine().createObject("d").addComponent<Echo>();
  engine().createObject("e").addComponent<EarlyProbe>();
  d->setEnabled(false);
  EXPECT_THAT(updatesOfOneFrame(), ElementsAre("e update", "a update", "b echo", "c update"));
  // Started a frame later, d still runs in its creation place.
  d->setEnabled(true);
  EXPECT_THAT(updatesOfOneFrame(),
              ElementsAre("e update", "a update", "b echo", "c update", "d echo"));
  engine().destroy(a->gameObject());
  b->setEnabled(false);
  // An extra frame, so that the destruction of a is over before the measured one.
  engine().runFrame();
  EXPECT_THAT(updatesOfOneFrame(), ElementsAre("e update", "c update", "d echo"));
}

TEST_F(DispatchOrderTest, AComponentSwitchedOffDuringTheUpdatesIsSkippedThatFrame) {
  auto* first = engine().createObject("first").addComponent<Echo>();
  auto* second = engine().createObject("second").addComponent<Probe>();
  // The first object was created earlier and so updates earlier; its target is switched off after
  // the frame has begun but before its own turn.
  first->silence = handleOf<Component>(second);
  EXPECT_THAT(updatesOfOneFrame(), ElementsAre("first echo"));
  // Without this the first would switch the second off again in the next frame.
  first->silence = {};
  second->setEnabled(true);
  EXPECT_THAT(updatesOfOneFrame(), ElementsAre("first echo", "second update"));
}

TEST_F(DispatchOrderTest, DelayedCallsRunByDueTimeThenByTheOrderTheyWereScheduled) {
  auto* probe = engine().createObject("o").addComponent<Probe>();
  engine().runFrame();
  const auto record = [probe](const char* label, float delay) {
    // The four values are the arguments of record; the label comes first and is what the journal
    // is searched for.
    probe->invoke("record", delay, {Value(label), Value(0), Value(0.0), Value(false)});
  };
  // Scheduled out of time order and with ties: d is due at once, a and b at 0.1, c and e at 0.3.
  // Each pair must keep the order of these lines.
  record("c", 0.3f);
  record("a", 0.1f);
  record("b", 0.1f);
  record("d", 0);
  record("e", 0.3f);
  journal().clear();
  engine().runSeconds(0.5);
  std::vector<std::string> calls;
  for (const auto& line : journal())
    if (line.starts_with("o record ")) calls.push_back(line.substr(9, 1));
  EXPECT_THAT(calls, ElementsAre("d", "a", "b", "c", "e"));
}

// Each run schedules the next with no delay. If that one ran in the same frame the loop would not
// end; instead three frames give three runs and leave one call pending.
TEST_F(DispatchOrderTest, ACallScheduledWhileCallsRunWaitsForTheNextFrame) {
  auto* relay = engine().createObject("r").addComponent<Relay>();
  relay->invoke("relay", 0);
  engine().runFrames(3);
  EXPECT_EQ(relay->runs, 3);
  EXPECT_EQ(engine().pendingInvokes(*relay, "relay"), 1);
}

TEST_F(DispatchOrderTest, AnUnknownOperationIsReportedWhereItIsScheduled) {
  auto* probe = engine().createObject("o").addComponent<Probe>();
  // The message names the line of the invoke() below, so that call must stay directly under this
  // one.
  const int line = __LINE__ + 1;
  probe->invoke("noSuchThing", 10);
  EXPECT_TRUE(logContains(
      fmt::format("Delayed call \"noSuchThing\" on Probe of \"o\": no such operation (scheduled at "
                  "tests/platform/dispatch_order_test.cpp:{})",
                  line)));
  // The name is checked when the call is scheduled, so nothing is left waiting for the ten seconds
  // to pass.
  EXPECT_EQ(engine().pendingInvokes(*probe, "noSuchThing"), 0);
}

TEST_F(DispatchOrderTest, CallsOfFreedComponentsAreLetGoAndTheRestStillRun) {
  GameObject& doomed = engine().createObject("doomed");
  auto* gone = doomed.addComponent<Probe>();
  // Due far beyond the end of the test, so all of these are still pending when their component is
  // freed.
  for (int i = 0; i < 300; ++i) gone->invoke("ping", 100);
  const Handle<Component> goneHandle = handleOf<Component>(gone);
  engine().destroy(doomed);
  engine().runFrame();
  ASSERT_FALSE(goneHandle);
  // Created once the other is freed, so it may even take over its memory; it must not receive the
  // old calls.
  auto* kept = engine().createObject("kept").addComponent<Probe>();
  // Delays of 1, 2 and 3 seconds, a hundred calls each, all due within the four seconds run below.
  for (int i = 0; i < 300; ++i) kept->invoke("ping", 1 + static_cast<float>(i % 3));
  EXPECT_EQ(engine().pendingInvokes(*kept, "ping"), 300);
  journal().clear();
  engine().runSeconds(4);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "kept ping"), 300);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "doomed ping"), 0);
}

TEST_F(DispatchOrderTest, ComponentsTakeTheSlotsOfTheirTypesPoolAndGiveThemBack) {
  ComponentPool& pool = componentPoolOf<Echo>();
  // The pool belongs to the type, not to this engine, so counts are compared with what was in use
  // at the start.
  const std::size_t before = pool.slotsInUse();
  GameObject& holder = engine().createObject("holder");
  auto* first = holder.addComponent<Echo>();
  auto* second = holder.addComponent<Echo>();
  EXPECT_EQ(pool.slotsInUse(), before + 2);
  EXPECT_GE(pool.slotSize(), sizeof(Echo));
  engine().destroy(*first);
  // The slot comes back when the component is freed during the frame, not at the call to
  // destroy().
  engine().runFrame();
  EXPECT_EQ(pool.slotsInUse(), before + 1);
  // The freed slot is the next one handed out.
  const auto* firstAddress = reinterpret_cast<const std::byte*>(first);
  auto* third = holder.addComponent<Echo>();
  EXPECT_EQ(reinterpret_cast<const std::byte*>(third), firstAddress);
  EXPECT_NE(third, second);
}

// A destroyed scene's objects may be freed over the frames after their destruction: references
// to them and their components read empty from the end of the destroying frame, and every slot
// comes back soon after.
TEST_F(DispatchOrderTest, DestroyedObjectsReadEmptyAtOnceAndTheirSlotsComeBack) {
  ComponentPool& pool = componentPoolOf<Echo>();
  const std::size_t before = pool.slotsInUse();
  std::vector<Handle<GameObject>> objects;
  std::vector<Handle<Component>> components;
  for (int i = 0; i < 200; ++i) {
    GameObject& root = engine().createObject(fmt::format("root {}", i));
    GameObject& child = engine().createObject("child", &root);
    for (GameObject* o : {&root, &child}) {
      objects.emplace_back(o);
      components.emplace_back(o->addComponent<Echo>());
    }
  }
  engine().runFrame();
  ASSERT_EQ(pool.slotsInUse(), before + 400);
  // Roots and children were added in turn, so the even entries are the roots. Destroying a root
  // takes its child with it, and all 400 handles must read empty after one frame.
  for (std::size_t i = 0; i < objects.size(); i += 2) engine().destroy(*objects[i].get());
  engine().runFrame();
  EXPECT_TRUE(std::none_of(objects.begin(), objects.end(), [](const auto& h) { return bool(h); }));
  EXPECT_TRUE(
      std::none_of(components.begin(), components.end(), [](const auto& h) { return bool(h); }));
  EXPECT_EQ(engine().findObject("child", true), nullptr);
  // A slot holds its target's reference counts, so it is free once the references are gone too.
  objects.clear();
  components.clear();
  // The memory may be returned in portions over several frames; thirty are enough for the 400
  // components here.
  engine().runFrames(30);
  EXPECT_EQ(pool.slotsInUse(), before);
}

TEST(ComponentPoolTest, SlotsAreCarvedInOrderAndLargerRequestsGoToTheHeap) {
  ComponentPool pool;
  // The first request settles the slot size for the whole pool, here 40 bytes.
  void* a = pool.allocate(40, 8);
  void* b = pool.allocate(40, 8);
  EXPECT_EQ(pool.slotSize(), 40u);
  EXPECT_EQ(static_cast<std::byte*>(b) - static_cast<std::byte*>(a), 40);
  // Larger than a slot, so it comes from the heap and is not among the slots in use.
  void* large = pool.allocate(400, 8);
  EXPECT_EQ(pool.slotsInUse(), 2u);
  // The size passed back must be the one that was asked for, since that is how a heap piece is
  // told from a slot.
  pool.deallocate(large, 400, 8);
  pool.deallocate(a, 40, 8);
  // The slot freed last is handed out first, so this is the address of a again, and a is in use
  // once more.
  EXPECT_EQ(pool.allocate(40, 8), a);
  // Enough slots for several blocks, all distinct.
  std::vector<void*> many;
  for (int i = 0; i < 1000; ++i) many.push_back(pool.allocate(40, 8));
  // Sorting brings equal addresses side by side, so one pass over neighbours finds any slot handed
  // out twice.
  std::sort(many.begin(), many.end());
  EXPECT_EQ(std::adjacent_find(many.begin(), many.end()), many.end());
  for (void* slot : many) pool.deallocate(slot, 40, 8);
  // Both slots are still held from the start of the test; only with them returned can the count
  // reach zero.
  pool.deallocate(a, 40, 8);
  pool.deallocate(b, 40, 8);
  EXPECT_EQ(pool.slotsInUse(), 0u);
}

// A resting component misses every per-frame moment, through being switched off and on and
// whether it rests before or after it first joins the frame lists; waking brings it back.
TEST_F(DispatchOrderTest, ARestingComponentIsSkippedUntilItWakes) {
  GameObject& object = engine().createObject("sleeper");
  auto* early = object.addComponent<Sleeper>();
  early->rest(true);  // before its first frame
  auto* late = object.addComponent<Sleeper>();
  engine().runFrames(3);
  EXPECT_EQ(early->updates, 0);
  EXPECT_EQ(early->fixedUpdates, 0);
  // Shows that frames do call an awake component, so the zeros above mean rest and not a silent
  // engine.
  ASSERT_GT(late->updates, 0);

  late->rest(true);
  const int lateUpdates = late->updates;
  // Switching the object off and on makes its components leave and rejoin the frame lists; resting
  // must outlast that.
  object.setActive(false);
  object.setActive(true);
  engine().runFrames(3);
  EXPECT_EQ(late->updates, lateUpdates);

  early->rest(false);
  engine().runFrames(3);
  // One update for each of the three frames since waking, with none made up for the time at rest.
  // The fixed updates are only required to have happened, as their number depends on how the frame
  // length compares with the fixed step.
  EXPECT_EQ(early->updates, 3);
  EXPECT_GT(early->fixedUpdates, 0);
}

}  // namespace
}  // namespace sp::test
