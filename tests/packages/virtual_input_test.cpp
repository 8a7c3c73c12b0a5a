#include <gtest/gtest.h>

#include "platform/packages/virtual_input.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

class VirtualInputTest : public EngineTest {
 protected:
  VirtualInputTest() { VirtualInput::reset(); }
  ~VirtualInputTest() override { VirtualInput::reset(); }
};

TEST_F(VirtualInputTest, DownAndUpLastTheFrameAfterTheChange) {
  VirtualInput::pressButton("RT");
  EXPECT_TRUE(VirtualInput::button("RT"));
  EXPECT_FALSE(VirtualInput::buttonDown("RT"));  // seen from the next frame on
  engine().runFrame();
  EXPECT_TRUE(VirtualInput::buttonDown("RT"));
  VirtualInput::pressButton("RT");  // already held: not a new press
  engine().runFrame();
  EXPECT_FALSE(VirtualInput::buttonDown("RT"));
  EXPECT_TRUE(VirtualInput::button("RT"));

  VirtualInput::releaseButton("RT");
  engine().runFrame();
  EXPECT_TRUE(VirtualInput::buttonUp("RT"));
  EXPECT_FALSE(VirtualInput::button("RT"));
  engine().runFrame();
  EXPECT_FALSE(VirtualInput::buttonUp("RT"));

  VirtualInput::releaseButton("Jump");  // never pressed: no up
  engine().runFrame();
  EXPECT_FALSE(VirtualInput::buttonUp("Jump"));
  EXPECT_FALSE(VirtualInput::button("Unknown"));
}

TEST_F(VirtualInputTest, AxesNeverSetReadTheEnginesAxes) {
  EXPECT_EQ(VirtualInput::axis("Mouse X"), 0.0f);
  engine().input().setAxis("Mouse X", 0.4f);
  EXPECT_EQ(VirtualInput::axis("Mouse X"), 0.4f);
  VirtualInput::setAxis("Mouse X", -1);
  EXPECT_EQ(VirtualInput::axis("Mouse X"), -1.0f);
}

TEST_F(VirtualInputTest, OnScreenButtonReleaseEndsAnyHoldOfItsButton) {
  GameObject& canvas = engine().createObject("Canvas");
  auto* shoot = canvas.addComponent<OnScreenButton>();
  shoot->pointerDown();
  EXPECT_TRUE(shoot->pressed());
  shoot->pointerUp();
  EXPECT_FALSE(VirtualInput::button("RT"));

  VirtualInput::pressButton("RT");  // held by an aim ray, not by the button
  shoot->release();
  EXPECT_FALSE(VirtualInput::button("RT"));
  engine().runFrame();
  EXPECT_TRUE(VirtualInput::buttonUp("RT"));
}

TEST_F(VirtualInputTest, JoystickAxesAreClampedAndReset) {
  GameObject& pad = engine().createObject("Pad");
  auto* stick = pad.addComponent<Joystick>();
  stick->setInput({0.5f, 3.0f});
  EXPECT_EQ(VirtualInput::axis("Horizontal"), 0.5f);
  EXPECT_EQ(VirtualInput::axis("Vertical"), 1.0f);
  stick->resetAxes();
  EXPECT_EQ(stick->input(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace sp::test
