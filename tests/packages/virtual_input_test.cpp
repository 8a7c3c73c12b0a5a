/*
 * Drives named buttons and axes and reads them back, by name through VirtualInput or through the
 * OnScreenButton and Joystick components that write to it. A test changes some state, runs frames
 * and then looks at the edges: held state and axes show at once, while down and up show for one
 * frame after the change. The state belongs to an engine, so the last test runs two of them side
 * by side.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/packages/virtual_input.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

class VirtualInputTest : public EngineTest {
 protected:
  VirtualInput& input() { return VirtualInput::of(engine()); }
};

TEST_F(VirtualInputTest, DownAndUpLastTheFrameAfterTheChange) {
  input().pressButton("RT");
  EXPECT_TRUE(input().button("RT"));
  EXPECT_FALSE(input().buttonDown("RT"));  // seen from the next frame on
  engine().runFrame();
  EXPECT_TRUE(input().buttonDown("RT"));
  input().pressButton("RT");  // already held: not a new press
  engine().runFrame();
  EXPECT_FALSE(input().buttonDown("RT"));
  EXPECT_TRUE(input().button("RT"));

  input().releaseButton("RT");
  engine().runFrame();
  EXPECT_TRUE(input().buttonUp("RT"));
  EXPECT_FALSE(input().button("RT"));
  engine().runFrame();
  EXPECT_FALSE(input().buttonUp("RT"));

  input().releaseButton("Jump");  // never pressed: no up
  engine().runFrame();
  EXPECT_FALSE(input().buttonUp("Jump"));
  EXPECT_FALSE(input().button("Unknown"));
}

TEST_F(VirtualInputTest, AxesNeverSetReadTheEnginesAxes) {
  EXPECT_EQ(input().axis("Mouse X"), 0.0f);
  engine().input().setAxis("Mouse X", 0.4f);
  EXPECT_EQ(input().axis("Mouse X"), 0.4f);
  // Once set here, the axis stops following the engine's own value: the 0.4 from above no longer
  // shows through.
  input().setAxis("Mouse X", -1);
  EXPECT_EQ(input().axis("Mouse X"), -1.0f);
}

TEST_F(VirtualInputTest, OnScreenButtonReleaseEndsAnyHoldOfItsButton) {
  GameObject& canvas = engine().createObject("Canvas");
  // The component is used as created; its default button is the "RT" that the checks read.
  auto* shoot = canvas.addComponent<OnScreenButton>();
  shoot->pointerDown();
  EXPECT_TRUE(shoot->pressed());
  shoot->pointerUp();
  EXPECT_FALSE(input().button("RT"));

  input().pressButton("RT");  // held by an aim ray, not by the button
  // The pointer is already up, yet release() still ends the hold made by name, and the next frame
  // reports an up.
  shoot->release();
  EXPECT_FALSE(input().button("RT"));
  engine().runFrame();
  EXPECT_TRUE(input().buttonUp("RT"));
}

TEST_F(VirtualInputTest, JoystickAxesAreClampedAndReset) {
  GameObject& pad = engine().createObject("Pad");
  auto* stick = pad.addComponent<Joystick>();
  // 0.5 lies within the range and passes unchanged; 3.0 is cut to 1.
  stick->setInput({0.5f, 3.0f});
  EXPECT_EQ(input().axis("Horizontal"), 0.5f);
  EXPECT_EQ(input().axis("Vertical"), 1.0f);
  stick->resetAxes();
  EXPECT_EQ(stick->input(), glm::vec2(0.0f));
}

TEST_F(VirtualInputTest, TwoEnginesInOneProcessHaveSeparateInput) {
  GameObject& pad = engine().createObject("Pad");
  auto* stick = pad.addComponent<Joystick>();
  auto* shoot = pad.addComponent<OnScreenButton>();

  EngineConfig config;
  config.dataDir = dataDir_ / "second";
  config.assetsDir = engine().assetsDir();
  // Being created last, this engine becomes Engine::current(), on which the end of the test
  // relies.
  Engine second(config);
  GameObject& otherPad = second.createObject("Pad");
  auto* otherStick = otherPad.addComponent<Joystick>();
  auto* otherShoot = otherPad.addComponent<OnScreenButton>();

  stick->setInput({1.0f, -0.5f});
  shoot->pointerDown();
  EXPECT_EQ(otherStick->input(), glm::vec2(0.0f));
  EXPECT_FALSE(otherShoot->pressed());
  EXPECT_FALSE(VirtualInput::of(second).button("RT"));

  // Each engine's frames time its own presses: a frame of the other engine is not "the next one".
  otherShoot->pointerDown();
  second.runFrame();
  EXPECT_TRUE(VirtualInput::of(second).buttonDown("RT"));
  // The first engine was pressed earlier but has run no frame since, so its down is still to come.
  EXPECT_FALSE(input().buttonDown("RT"));
  engine().runFrame();
  EXPECT_TRUE(input().buttonDown("RT"));
  EXPECT_EQ(stick->input(), glm::vec2(1.0f, -0.5f));

  // Named operations without a component reach the engine that runs now (the newest).
  ASSERT_EQ(Engine::current(), &second);
  const TypeDesc* statics = Registry::instance().find("VirtualInput");
  ASSERT_NE(statics, nullptr);
  EXPECT_EQ(callOp(*statics, nullptr, "setAxis", {Value("Vertical"), Value(0.25)}), "");
  EXPECT_EQ(otherStick->input().y, 0.25f);
  EXPECT_EQ(stick->input().y, -0.5f);
}

}  // namespace
}  // namespace sp::test
