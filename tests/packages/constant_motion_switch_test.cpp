/*
 * Checks that one call switches ConstantMotion off and on for an object and its descendants,
 * inactive ones included, while a separate object keeps its own running.
 */
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/packages/constant_motion.h"

namespace sp::test {
namespace {

using ConstantMotionSwitchTest = EngineTest;

TEST_F(ConstantMotionSwitchTest, SwitchesTheWholeHierarchyHiddenPartsIncluded) {
  GameObject& car = engine().createObject("Car");
  GameObject& wheel = engine().createObject("Wheel", &car);
  GameObject& spare = engine().createObject("Spare", &wheel);
  GameObject& other = engine().createObject("OtherCar");
  auto* own = car.addComponent<ConstantMotion>();
  auto* turning = wheel.addComponent<ConstantMotion>();
  auto* hidden = spare.addComponent<ConstantMotion>();
  auto* elsewhere = other.addComponent<ConstantMotion>();
  spare.setActive(false);

  setConstantMotionEnabled(car, false);
  EXPECT_FALSE(own->enabled());
  EXPECT_FALSE(turning->enabled());
  EXPECT_FALSE(hidden->enabled());
  EXPECT_TRUE(elsewhere->enabled());

  // Set while the component is off, so thirty frames must leave the rotation exactly at identity.
  // The value is kept: once switched on again, the wheel turns without its being set a second
  // time.
  turning->angularVelocity = {90, 0, 0};
  engine().runFrames(30);
  EXPECT_EQ(wheel.transform().localRotation(), glm::quat(1, 0, 0, 0));

  setConstantMotionEnabled(car, true);
  EXPECT_TRUE(own->enabled() && turning->enabled() && hidden->enabled());
  engine().runFrames(30);
  EXPECT_NE(wheel.transform().localRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace sp::test
