/*
 * Loads small scenes or builds objects in code, steps the engine by hand and checks the order in
 * which components meet their moments, from created to destroyed. Probes add their lines to one
 * static journal, so many tests load, clear the lines they don't need, act, run frames and compare
 * the rest. Destruction is only queued by a call and carried out when the frame ends, which is why
 * tests that destroy something run a frame before they look for the result. The remaining tests
 * cover handles, look-ups, reparenting and saving on quit. Three helper components below are
 * registered by name beside the shared probes.
 */
#include <gmock/gmock.h>

#include "platform/engine/cached_component.h"
#include "platform/engine/registration.h"
#include "platform/engine_fixture.h"
#include "platform_fixture_types.h"

namespace sp::test {
namespace {

using ::testing::ElementsAre;

// Takes its target down with it.
class Doomsayer : public Component {
 public:
  Handle<GameObject> target;
  // Runs while the engine is already carrying out destructions, so the destroy() call here adds to
  // the work of a pass in progress. The handle is read first because the target may have ended
  // earlier, and then there is nothing to take down.
  void onDestroyed() override {
    if (GameObject* t = target.get()) engine().destroy(*t);
  }
  // Lets scene JSON set the handle by object id: "target": 2 points it at the object whose id is
  // 2.
  static void describe(TypeBuilder<Doomsayer>& t) { t.field("target", &Doomsayer::target); }
};
// Constructing this constant registers the type under the name that scene JSON uses; nothing needs
// to refer to the constant itself.
const AutoRegister<Doomsayer> doomsayerType("Doomsayer");

// Notes, when created, what it finds below itself.
class ChildSeeker : public Component {
 public:
  // The look-up happens inside the created moment itself, so the journal line shows whether the
  // children were already attached at that point. A match adds the name of the child's object,
  // which gives "seeker sees found" for a child named "found".
  void onCreated() override {
    const Probe* below = gameObject().getComponentInChildren<Probe>();
    Probe::journal().push_back(below ? "seeker sees " + below->gameObject().name()
                                     : "seeker sees nothing");
  }
  static void describe(TypeBuilder<ChildSeeker>&) {}
};
const AutoRegister<ChildSeeker> seekerType("ChildSeeker");

// Notes, as it is freed, what a handle to itself reads.
class SelfWatcher : public Component {
 public:
  // Static, because the test reads both values after the component they describe has been freed.
  static inline Handle<SelfWatcher> watched;
  static inline bool sawItself = false;
  // Writes the outcome to a static since the instance is going away. A handle that still resolved
  // here would hand out an object that is half destroyed.
  ~SelfWatcher() override { sawItself = watched.get() != nullptr; }
  static void describe(TypeBuilder<SelfWatcher>&) {}
};
const AutoRegister<SelfWatcher> selfWatcherType("SelfWatcher");

class LifecycleTest : public EngineTest {
 protected:
  // The journal is static and outlives each test's engine, so lines left by an earlier test in the
  // same process would otherwise lead the next one's expectations.
  void SetUp() override { Probe::journal().clear(); }
  static std::vector<std::string>& journal() { return Probe::journal(); }
};

// Created and enabled come as a pair per object, in file order, so "a enabled" precedes "b
// created". Start and update run as whole passes instead: both objects start before either one
// updates.
TEST_F(LifecycleTest, CreatedForAllBeforeAnyFirstFrameAndFirstFrameBeforeEveryFrame) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "a", "components": [{"type": "Probe"}]},
    {"id": 2, "name": "b", "components": [{"type": "Probe"}]}]})"));
  engine().runFrame();
  EXPECT_THAT(journal(), ElementsAre("a created", "a enabled", "b created", "b enabled", "a start",
                                     "b start", "a update", "b update"));
}

// The object "late" comes first in the file and so is created and enabled first. Execution order
// changes only the frame passes, where EarlyProbe starts and updates ahead of Probe although its
// object is listed second.
TEST_F(LifecycleTest, ExecutionOrderDecidesBetweenTypesThenFileOrder) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "late", "components": [{"type": "Probe"}]},
    {"id": 2, "name": "early", "components": [{"type": "EarlyProbe"}]}]})"));
  engine().runFrame();
  EXPECT_THAT(journal(),
              ElementsAre("late created", "late enabled", "early created", "early enabled",
                          "early start", "late start", "early update", "late update"));
}

// The child is not marked inactive itself; its inactive parent is enough to hold back even the
// created moment. Activating the root brings the full sequence, while deactivating it later brings
// only "disabled", with no update in that frame.
TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "root", "active": false},
    {"id": 2, "name": "child", "parent": 1, "components": [{"type": "Probe"}]}]})"));
  engine().runFrame();
  EXPECT_TRUE(journal().empty());
  // The second argument makes the search include inactive objects; without it the root would not
  // be found.
  GameObject* root = engine().findObject("root", true);
  ASSERT_NE(root, nullptr);
  root->setActive(true);
  engine().runFrame();
  EXPECT_THAT(journal(),
              ElementsAre("child created", "child enabled", "child start", "child update"));
  journal().clear();
  root->setActive(false);
  engine().runFrame();
  EXPECT_THAT(journal(), ElementsAre("child disabled"));
}

// A disabled component on an active object is still created, but it gets neither enabled nor
// start. Once it is enabled, two frames give one start and two updates, so start belongs to the
// first enabled frame and is not repeated.
TEST_F(LifecycleTest, DisabledComponentGetsNoFrameStepsAndStartsWhenEnabled) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "p", "components": [{"type": "Probe", "enabled": false}]}]})"));
  engine().runFrame();
  EXPECT_THAT(journal(), ElementsAre("p created"));
  journal().clear();
  engine().findObject("p")->getComponent<Probe>()->setEnabled(true);
  engine().runFrames(2);
  EXPECT_THAT(journal(), ElementsAre("p enabled", "p start", "p update", "p update"));
}

// The journal is compared before any frame has run, so the created and enabled moments must have
// happened inside instantiate().
TEST_F(LifecycleTest, InstantiatedTemplateIsCreatedDuringTheCall) {
  ASSERT_TRUE(load(R"({"objects": []})"));
  GameObject* made = engine().instantiate("test_probe", {1, 2, 3}, quatFromEuler({0, 90, 0}));
  ASSERT_NE(made, nullptr);
  EXPECT_THAT(journal(), ElementsAre("probe-template created", "probe-template enabled"));
  EXPECT_NEAR(made->transform().position().y, 2.0f, 1e-5f);
  EXPECT_NEAR(made->transform().eulerAngles().y, 90.0f, 1e-3f);
  // Asserted rather than expected, because the next check indexes the first child and would read
  // past the end of an empty list.
  ASSERT_EQ(made->children().size(), 1u);
  // The child's local (0, 0, 1) turns with the root to world +X.
  EXPECT_NEAR(glm::distance(made->children()[0]->transform().position(), glm::vec3(2, 2, 3)), 0.0f,
              1e-4f);
}

// The root's line comes first, so it finds the child's Probe before that Probe has had its own
// created moment. Children must therefore be attached before the root is told it was created.
TEST_F(LifecycleTest, InstantiatedRootSeesItsActiveChildrenWhenCreated) {
  ASSERT_TRUE(load(R"({"objects": []})"));
  ASSERT_NE(engine().instantiate("test_seeker", {}, glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_THAT(journal(), ElementsAre("seeker sees found", "found created", "found enabled"));
}

// The keeper has already started in the first scene, so after the second load it only updates,
// without being created, enabled or started again. Both files use id 1, which shows that a
// survivor does not clash with a newly loaded object of the same id. The new object still starts
// before the keeper's update, since the start pass comes first.
TEST_F(LifecycleTest, SurvivorsKeepTheirStateAcrossLoadsOthersAreDestroyed) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "keeper", "survives": true, "components": [{"type": "Probe"}]},
    {"id": 2, "name": "local", "components": [{"type": "Probe"}]}]})",
                   "First"));
  engine().runFrame();
  Handle<GameObject> keeper(engine().findObject("keeper"));
  Handle<GameObject> local(engine().findObject("local"));
  journal().clear();
  ASSERT_TRUE(load(
      R"({"objects": [{"id": 1, "name": "fresh", "components": [{"type": "Probe"}]}]})", "Second"));
  EXPECT_TRUE(keeper);
  // The old scene's object is gone as soon as the load returns; no frame has run in between.
  EXPECT_FALSE(local);
  EXPECT_EQ(engine().activeSceneName(), "Second");
  engine().runFrame();
  EXPECT_THAT(journal(),
              ElementsAre("local disabled", "local destroyed", "fresh created", "fresh enabled",
                          "fresh start", "keeper update", "fresh update"));
}

// Destroying the parent also ends its child and its component, so three handles of two kinds must
// turn empty together although only one object was named.
TEST_F(LifecycleTest, HandlesReadEmptyAfterDestructionAtTheEndOfTheFrame) {
  ASSERT_TRUE(load(R"({"objects": [{"id": 1, "name": "p", "components": [{"type": "Probe"}]},
                                   {"id": 2, "name": "kid", "parent": 1}]})"));
  GameObject* p = engine().findObject("p");
  Handle<GameObject> object(p);
  Handle<GameObject> child(engine().findObject("kid"));
  Handle<Probe> probe(p->getComponent<Probe>());
  engine().destroy(*p);
  EXPECT_TRUE(object);  // still there until the frame ends
  engine().runFrame();
  EXPECT_FALSE(object);
  EXPECT_FALSE(child);
  EXPECT_FALSE(probe);
  EXPECT_EQ(probe.get(), nullptr);
}

// Destroying "first" alone sets off a chain: at the end of the frame its Doomsayer destroys
// "second", which takes "kid" along. Both still update in that frame, because nothing has asked
// for their end yet, and then both end within the same pass, parent before child.
TEST_F(LifecycleTest, ObjectDestroyedByADestructionMomentGetsItsOwnMoments) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "first", "components": [{"type": "Doomsayer", "fields": {"target": 2}}]},
    {"id": 2, "name": "second", "components": [{"type": "Probe"}]},
    {"id": 3, "name": "kid", "parent": 2, "components": [{"type": "Probe"}]}]})"));
  engine().runFrame();
  journal().clear();
  engine().destroy(*engine().findObject("first"));
  engine().runFrame();
  EXPECT_THAT(journal(), ElementsAre("second update", "kid update", "second disabled",
                                     "second destroyed", "kid disabled", "kid destroyed"));
  journal().clear();
  engine().runFrame();  // nothing of theirs is left in the frame lists
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(engine().findObject("kid", true), nullptr);
}

// The Probe is already queued on its own when the Doomsayer destroys the whole object during the
// pass. The component is then due to end by two routes, yet it must get disabled and destroyed
// exactly once.
TEST_F(LifecycleTest, ComponentDestroyedAloneStillEndsWhenADestructionMomentTakesItsObject) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "first", "components": [{"type": "Doomsayer", "fields": {"target": 2}}]},
    {"id": 2, "name": "second", "components": [{"type": "Probe"}]}]})"));
  engine().runFrame();
  journal().clear();
  engine().destroy(*engine().findObject("second")->getComponent<Probe>());
  engine().destroy(*engine().findObject("first"));
  engine().runFrame();
  EXPECT_THAT(journal(), ElementsAre("second update", "second disabled", "second destroyed"));
}

// With the time scale at 0, two seconds of running use up none of the one-second delay. At normal
// scale 0.9 seconds is still too early, and a further 0.2 makes 1.1, which is past it.
TEST_F(LifecycleTest, DelayedDestructionCountsGameTime) {
  ASSERT_TRUE(load(R"({"objects": [{"id": 1, "name": "p"}]})"));
  Handle<GameObject> p(engine().findObject("p"));
  engine().destroy(*p.get(), 1.0f);
  engine().setTimeScale(0);
  engine().runSeconds(2);
  EXPECT_TRUE(p);
  engine().setTimeScale(1);
  engine().runSeconds(0.9);
  EXPECT_TRUE(p);
  engine().runSeconds(0.2);
  EXPECT_FALSE(p);
}

// The parent is turned 90 degrees about Y and scaled by 2, so keeping the world pose means
// rewriting the local one. The child's world offset of (0, 0, 5) becomes a local position of
// (-2.5, 0, 0), and its local scale becomes 0.5, as 2 times 0.5 is the expected 1. Detaching must
// undo both.
TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
  GameObject& a = engine().createObject("a");
  a.transform().setPosition({10, 0, 0});
  a.transform().setEulerAngles({0, 90, 0});
  a.transform().setLocalScale({2, 2, 2});
  GameObject& b = engine().createObject("b");
  b.transform().setPosition({10, 0, 5});
  b.setParent(&a);
  EXPECT_NEAR(glm::distance(b.transform().position(), glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
  EXPECT_NEAR(b.transform().lossyScale().x, 1.0f, 1e-5f);
  b.setParent(nullptr);
  EXPECT_NEAR(glm::distance(b.transform().position(), glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
}

// Searching for a type also matches types derived from it, and inactive objects are left out
// unless asked for. Hence two probes by default and three with the flag set.
TEST_F(LifecycleTest, LookUpsFindByKindTagAndHierarchy) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "root", "tag": "Player", "components": [{"type": "EarlyProbe"}]},
    {"id": 2, "name": "child", "parent": 1, "components": [{"type": "Probe"}]},
    {"id": 3, "name": "hidden", "active": false, "components": [{"type": "Probe"}]}]})"));
  EXPECT_EQ(engine().findWithTag("Player")->name(), "root");
  EXPECT_EQ(engine().findObjectsOfType<Probe>().size(), 2u);  // EarlyProbe is a Probe
  EXPECT_EQ(engine().findObjectsOfType<Probe>(true).size(), 3u);
  GameObject* child = engine().findObject("child");
  EXPECT_EQ(child->getComponentInParent<EarlyProbe>(),
            engine().findWithTag("Player")->getComponent<EarlyProbe>());
  EXPECT_NE(engine().findWithTag("Player")->getComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(engine().findObject("hidden"), nullptr);
  EXPECT_NE(engine().findObject("hidden", true), nullptr);
}

// No frame runs before quit(), so the journal has no start line. The application's handler must
// come before the component's own quit moment.
TEST_F(LifecycleTest, QuitRunsNotificationsThenQuittingMomentsThenSavesTheStore) {
  ASSERT_TRUE(load(R"({"objects": [{"id": 1, "name": "p", "components": [{"type": "Probe"}]}]})"));
  engine().app().addQuittingHandler([] { Probe::journal().push_back("quitting"); });
  engine().store().setInt("k", 7);
  engine().quit();
  EXPECT_THAT(journal(), ElementsAre("p created", "p enabled", "quitting", "p quit"));
  // Quitting waits for the save to land: it is on the disk while the game is still open.
  EXPECT_EQ(KeyValueStore(dataDir_, KeyValueStore::Access::ReadOnly).getInt("k"), 7);
  // The engine, which has its own store on this folder, is released before the folder is opened
  // again with the default access.
  engine_.reset();
  KeyValueStore reopened(dataDir_);
  EXPECT_EQ(reopened.getInt("k"), 7);
}

// Uses one cache throughout, so each answer could be spoilt by the one before. An earlier null
// must not hide a Probe added later, and a remembered Probe must not be returned once it is marked
// for destruction.
TEST_F(LifecycleTest, CachedLookUpAnswersWhatGetComponentWouldAsComponentsComeAndGo) {
  GameObject& holder = engine().createObject("holder");
  CachedComponent<Probe> cache;
  EXPECT_EQ(cache.get(holder), nullptr);
  auto* first = holder.addComponent<Probe>();
  EXPECT_EQ(cache.get(holder), first);
  auto* second = holder.addComponent<Probe>();
  // A second Probe on the same object does not displace the first; the one added earlier stays the
  // answer.
  EXPECT_EQ(cache.get(holder), first);
  engine().destroy(*first);
  EXPECT_EQ(cache.get(holder), second);  // the first is still held until the frame ends
  engine().runFrame();
  EXPECT_EQ(cache.get(holder), second);
  engine().destroy(*second);
  engine().runFrame();
  EXPECT_EQ(cache.get(holder), nullptr);
  auto* third = holder.addComponent<Probe>();
  EXPECT_EQ(cache.get(holder), third);

  // Asked about another object, the same cache answers for that one.
  GameObject& other = engine().createObject("other");
  // The cache last answered with a Probe of "holder", so null here shows that the answer is tied
  // to the object asked about.
  EXPECT_EQ(cache.get(other), nullptr);
  auto* fourth = other.addComponent<Probe>();
  EXPECT_EQ(cache.get(other), fourth);
  EXPECT_EQ(cache.get(holder), third);
}

// Ending "b" must empty its own handle while leaving those to "a" and its Probe intact, even
// though "a" has been read repeatedly before.
TEST_F(LifecycleTest, AHandleReadOftenStillSeesItsTargetEnd) {
  GameObject& a = engine().createObject("a");
  GameObject& b = engine().createObject("b");
  Handle<GameObject> toA(&a), toB(&b);
  Handle<Probe> probe(a.addComponent<Probe>());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(toA.get(), &a);  // read again and again, as every step
  engine().destroy(b);
  engine().runFrame();
  EXPECT_EQ(toB.get(), nullptr);
  EXPECT_EQ(toA.get(), &a);
  EXPECT_NE(probe.get(), nullptr);
  engine().destroy(a);
  engine().runFrame();
  EXPECT_EQ(toA.get(), nullptr);
  EXPECT_EQ(probe.get(), nullptr);

  // Even the target's own destructor finds the handle empty.
  GameObject& c = engine().createObject("c");
  SelfWatcher::watched = Handle<SelfWatcher>(c.addComponent<SelfWatcher>());
  ASSERT_NE(SelfWatcher::watched.get(), nullptr);
  // Set to the wrong answer first, so that only the destructor's write can turn it to false. If
  // the destructor never ran, the check below would fail.
  SelfWatcher::sawItself = true;
  engine().destroy(c);
  engine().runFrame();
  EXPECT_FALSE(SelfWatcher::sawItself);
  EXPECT_EQ(SelfWatcher::watched.get(), nullptr);
}

}  // namespace
}  // namespace sp::test
