/*
 * Checks widgets loaded from scene text, the number formats shown to players, and rotation math.
 * Widgets must hold their limits both when a scene sets a value and when code does, and a button
 * reaches other components through bindings that are checked at load. The format and math tests
 * need no scene; they concentrate on rounding, extreme values and directions where a simple
 * formula breaks down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/format.h"
#include "platform/engine/ui.h"
#include "platform/engine_fixture.h"
#include "platform_fixture_types.h"

namespace sp::test {
namespace {

TEST_F(EngineTest, SliderKeepsItsValueInRangeAndImageFillWithinZeroToOne) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "s", "components": [{"type": "Slider", "fields":
      {"minValue": 0, "maxValue": 10, "value": 25}}]},
    {"id": 2, "name": "i", "components": [{"type": "Image", "fields": {"fillAmount": -3}}]}]})"));
  auto* slider = engine().findObject("s")->getComponent<Slider>();
  // The file asked for 25, so loading applies the limits as the setter does.
  EXPECT_FLOAT_EQ(slider->value(), 10);
  slider->setValue(-1);
  EXPECT_FLOAT_EQ(slider->value(), 0);
  slider->setValue(4.5f);
  EXPECT_FLOAT_EQ(slider->value(), 4.5f);
  auto* image = engine().findObject("i")->getComponent<Image>();
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
  image->setFillAmount(1.7f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
}

TEST_F(EngineTest, ButtonRunsItsBindingsOnlyWhenItCanBePressed) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "target", "components": [{"type": "Probe"}]},
    {"id": 2, "name": "button", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": 1, "component": "Probe", "op": "add", "arg": 2},
      {"target": 1, "component": "Probe", "op": "add", "arg": 3}]}}]}]})"));
  auto* button = engine().findObject("button")->getComponent<Button>();
  auto* probe = engine().findObject("target")->getComponent<Probe>();
  // An empty string means the bindings ran, here both of them: 2 + 3 = 5. A refused click returns
  // a reason and leaves the counter alone.
  EXPECT_EQ(button->click(), "");
  EXPECT_EQ(probe->counter, 5);
  button->interactable = false;
  EXPECT_NE(button->click(), "");
  button->interactable = true;
  button->gameObject().setActive(false);
  EXPECT_NE(button->click(), "");
  EXPECT_EQ(probe->counter, 5);
}

// The operation's name is looked up while loading, so a misspelt binding shows up at once rather
// than at the first press.
TEST_F(EngineTest, BindingToAMissingOperationIsRefusedAtLoad) {
  EXPECT_FALSE(load(R"({"objects": [
    {"id": 1, "name": "target", "components": [{"type": "Probe"}]},
    {"id": 2, "name": "b", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": 1, "component": "Probe", "op": "explode"}]}}]}]})"));
  EXPECT_TRUE(logContains("field onClick: entry 0: Probe has no operation \"explode\""));
}

struct CoinCase {
  long long coins;
  const char* text;
};

// The last case is the lowest 64-bit value. It has no positive counterpart, so flipping the sign
// before grouping would overflow.
TEST(Format, CoinsAreGroupedByThousands) {
  for (const auto& [coins, text] :
       {CoinCase{0, "0"}, CoinCase{7, "7"}, CoinCase{999, "999"}, CoinCase{1000, "1,000"},
        CoinCase{3000, "3,000"}, CoinCase{1234567, "1,234,567"}, CoinCase{-1234, "-1,234"},
        CoinCase{2147483647, "2,147,483,647"},
        CoinCase{-9223372036854775807LL - 1, "-9,223,372,036,854,775,808"}})
    EXPECT_EQ(formatCoins(coins), text) << coins;
}

struct CountdownCase {
  float minutes, seconds;
  const char* text;
};

// 0.5 is the telling case: rounding half to even would give 0:00, while away from zero gives 0:01.
// 9.5 checks that a rounded second digit carries over into 10.
TEST(Format, CountdownRoundsHalfAwayFromZeroWithTwoSecondDigits) {
  for (const auto& [minutes, seconds, text] :
       {CountdownCase{1, 30, "1:30"}, CountdownCase{1, 15.4f, "1:15"}, CountdownCase{1, 59, "1:59"},
        CountdownCase{0, 0.5f, "0:01"}, CountdownCase{0, 0.49f, "0:00"},
        CountdownCase{0, 9.5f, "0:10"}, CountdownCase{4, 0, "4:00"}, CountdownCase{0, 0, "0:00"}})
    EXPECT_EQ(formatCountdown(minutes, seconds), text) << minutes << " " << seconds;
}

// A countdown started from a value no label can hold (a scene binding's number) stays defined.
TEST(Format, CountdownBeyondWholeNumbersIsClamped) {
  const float infinity = std::numeric_limits<float>::infinity();
  // Converting a float outside the 64-bit range is undefined, so such minutes stop at the nearest
  // limit and NaN counts as zero.
  EXPECT_EQ(formatCountdown(1e30f, 0), "9223372036854775807:00");
  EXPECT_EQ(formatCountdown(-infinity, 0), "-9223372036854775808:00");
  EXPECT_EQ(formatCountdown(std::nanf(""), std::nanf("")), "0:00");
}

TEST(Format, ShortestNumberText) {
  EXPECT_EQ(formatShortest(1.0f), "1");
  EXPECT_EQ(formatShortest(0.5f), "0.5");
  EXPECT_EQ(formatShortest(0.3f), "0.3");
  EXPECT_EQ(formatShortest(-2.25f), "-2.25");
}

TEST(TransformMath, EulerAnglesApplyZThenXThenYAndRoundTrip) {
  // Yaw 90 turns forward (+Z) to +X; pitch 90 turns it down.
  EXPECT_NEAR(glm::distance(quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 0,
              1e-5f);
  EXPECT_NEAR(glm::distance(quatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), glm::vec3(0, -1, 0)), 0,
              1e-5f);
  const glm::quat zxy = quatFromEuler({30, 40, 50});
  const glm::quat manual = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                           glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 0, 1));
  // A quaternion and its negative are the same rotation, so a dot product of -1 is also a match.
  EXPECT_NEAR(std::abs(glm::dot(zxy, manual)), 1.0f, 1e-5f);
  // Angles come back within 0 to 360, so 350 must return as 350 and not as -10. None of these has
  // a pitch of 90 or 270, where yaw and roll can no longer be told apart.
  for (glm::vec3 angles : {glm::vec3(10, 20, 30), glm::vec3(350, 10, 0), glm::vec3(0, 270, 45)}) {
    const glm::vec3 back = eulerFromQuat(quatFromEuler(angles));
    EXPECT_NEAR(glm::distance(back, angles), 0, 1e-2f)
        << angles.x << " " << angles.y << " " << angles.z;
  }
}

TEST_F(EngineTest, LookAtAndRotateAround) {
  GameObject& o = engine().createObject("o");
  o.transform().setPosition({0, 0, 0});
  o.transform().lookAt(glm::vec3(5, 0, 0));
  EXPECT_NEAR(glm::distance(o.transform().forward(), glm::vec3(1, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(o.transform().up(), glm::vec3(0, 1, 0)), 0, 1e-5f);
  // The view direction is parallel to the usual up vector, so their cross product is zero and
  // normalizing it would give NaN.
  o.transform().lookAt(glm::vec3(0, 10, 0));  // straight up: no NaN
  EXPECT_FALSE(std::isnan(o.transform().forward().x));
  GameObject& p = engine().createObject("p");
  p.transform().setPosition({1, 0, 0});
  p.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
  // A turn of 90 degrees about +Y takes +X to -Z, the same sense in which yaw takes +Z to +X
  // above.
  EXPECT_NEAR(glm::distance(p.transform().position(), glm::vec3(0, 0, -1)), 0, 1e-5f);
}

}  // namespace
}  // namespace sp::test
