/*
 * Exercises HoldControl and Slider by counting how often their bindings run. A binding calls the
 * op "add" on a Probe that sits on another object, so the probe's counter shows what ran: a press
 * adds 1 and a release adds 100, which makes 101 exactly one of each. The tests drive the controls
 * by calling pointerDown, pointerUp and setValue directly. The last one loads its slider from
 * scene text, to tell a value set by loading from a change at run time.
 */
#include <gtest/gtest.h>

#include "platform/engine/hold_control.h"
#include "platform/engine/ui.h"
#include "platform/engine_fixture.h"
#include "platform/platform_fixture_types.h"

namespace sp::test {
namespace {

class HeldWidgetsTest : public EngineTest {
 protected:
  // The journal is static and outlives a test, so it is emptied before each one.
  HeldWidgetsTest() { Probe::journal().clear(); }
  Probe& probe() {
    auto* p = engine().createObject("Counter").addComponent<Probe>();
    // One frame passes first, so the probe has started before a binding calls it.
    engine().runFrame();
    return *p;
  }
  static OpBinding add(Probe& target, int amount) {
    return {Handle<Component>(&target), "add", {Value(amount)}};
  }
};

TEST_F(HeldWidgetsTest, HoldControlRunsItsPressAndReleaseBindingsOncePerHold) {
  Probe& counter = probe();
  auto* hold = engine().createObject("Hold").addComponent<HoldControl>();
  hold->onPointerDown = {add(counter, 1)};
  hold->onPointerUp = {add(counter, 100)};
  EXPECT_EQ(hold->pointerUp(), "") << "a release without a press does nothing";
  EXPECT_EQ(counter.counter, 0);
  ASSERT_EQ(hold->pointerDown(), "");
  // A second press while held is accepted with an empty text but must not run the binding again:
  // the counter stays at 1.
  ASSERT_EQ(hold->pointerDown(), "");
  EXPECT_TRUE(hold->held());
  EXPECT_EQ(counter.counter, 1);
  hold->pointerUp();
  hold->pointerUp();
  EXPECT_EQ(counter.counter, 101);
}

TEST_F(HeldWidgetsTest, HoldControlRefusesHiddenOrLockedPressesAndLetsGoWhenHidden) {
  Probe& counter = probe();
  GameObject& object = engine().createObject("Hold");
  auto* hold = object.addComponent<HoldControl>();
  hold->onPointerDown = {add(counter, 1)};
  hold->onPointerUp = {add(counter, 100)};
  hold->interactable = false;
  EXPECT_EQ(hold->pointerDown(), "control \"Hold\" is not interactable");
  hold->interactable = true;
  ASSERT_EQ(hold->pointerDown(), "");
  // Hiding a held control releases it and runs onPointerUp, so 1 + 100 gives 101. The refused
  // press below must leave that total alone.
  object.setActive(false);
  EXPECT_FALSE(hold->held());
  EXPECT_EQ(counter.counter, 101);
  EXPECT_EQ(hold->pointerDown(), "control \"Hold\" is hidden");
  EXPECT_EQ(counter.counter, 101);
}

TEST_F(HeldWidgetsTest, SliderReportsChangesOfALiveSliderOnly) {
  Probe& counter = probe();
  auto* slider = engine().createObject("Slider").addComponent<Slider>();
  slider->onValueChanged = {add(counter, 1)};
  slider->setValue(0.5f);
  slider->setValue(0.5f);  // no change
  slider->setValue(7);     // clamped to 1: a change
  slider->setValue(2);     // still 1
  EXPECT_EQ(counter.counter, 2);
  slider->gameObject().setActive(false);
  // 0 differs from the current 1, so an active slider would have counted it.
  slider->setValue(0);
  EXPECT_EQ(counter.counter, 2);
}

TEST_F(HeldWidgetsTest, SceneFileValueOfASliderIsNotAChange) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "Counter", "components": [{"type": "Probe"}]},
    {"id": 2, "name": "Slider", "components": [{"type": "Slider", "fields": {
      "value": 0.7, "onValueChanged": [{"target": 1, "component": "Probe", "op": "add", "arg": 1}]
    }}]}]})"));
  // The frame gives a change report that loading might have put off the chance to show up in the
  // counter.
  engine().runFrame();
  EXPECT_EQ(engine().findObjectOfType<Probe>()->counter, 0);
  engine().findObjectOfType<Slider>()->setValue(0.2f);
  EXPECT_EQ(engine().findObjectOfType<Probe>()->counter, 1);
}

}  // namespace
}  // namespace sp::test
