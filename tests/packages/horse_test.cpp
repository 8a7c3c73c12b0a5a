/*
 * Covers what a horse scene needs from several packages: swapping coat materials, taking damage
 * through stat modifiers, reading those modifiers from JSON, and a camera orbiting a target. The
 * first two tests load the same small scene, with health and animator on the parent and renderer
 * and material changer on its child. The other two build what they need themselves. Calls that are
 * refused are checked too: they must leave the earlier state as it was.
 */
#include <gtest/gtest.h>

#include "platform/engine/animator.h"
#include "platform/packages/damageable.h"
#include "platform/packages/free_look_camera_rig.h"
#include "platform/packages/material_changer.h"
#include "platform/packages/renderer.h"
#include "platform/packages/virtual_input.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

class HorseTest : public EngineTest {
 protected:
  // Returns nothing because ASSERT_TRUE can be used only in a void function; the tests pick the
  // horse up from the field instead.
  void loadHorse() {
    ASSERT_TRUE(load(R"({"objects": [
      {"id": 1, "name": "Horse", "components": [
        {"type": "Animator"},
        {"type": "Damageable", "fields": {"health": 100, "maxHealth": 100,
                                          "damageMultiplier": 0.5}}]},
      {"id": 2, "name": "Body", "parent": 1, "components": [
        {"type": "Renderer", "fields": {"skinned": true, "materials": [
          {"name": "Eyes"}, {"name": "Coat White", "colour": [1, 1, 1]}]}},
        {"type": "MaterialChanger", "fields": {"materialList": [
          {"name": "Coat", "slot": 1, "materials": [
            {"name": "Coat White", "colour": [1, 1, 1]}, {"name": "Coat Brown"},
            {"name": "Coat Black", "colour": [0, 0, 0]}]}]}}]}]})"));
    horse = engine().findObject("Horse");
  }

  GameObject* horse = nullptr;
};

TEST_F(HorseTest, MaterialChangerSwapsOneSlotFoundAmongTheChildren) {
  loadHorse();
  auto* changer = horse->getComponentInChildren<MaterialChanger>();
  ASSERT_NE(changer, nullptr);
  // Before a choice is made the index is -1, even though the slot already holds a material named
  // like the first in the list.
  EXPECT_EQ(changer->currentIndex(0), -1);
  // The first number picks the entry of materialList, the second a material within it. Which
  // renderer slot changes comes from the entry itself, here slot 1, so the eyes in slot 0 stay.
  ASSERT_TRUE(changer->selectMaterial(0, 2));
  const auto& slots = engine().findObject("Body")->getComponent<Renderer>()->materials;
  EXPECT_EQ(slots[0].name, "Eyes");
  EXPECT_EQ(slots[1].name, "Coat Black");
  EXPECT_EQ(slots[1].colour, glm::vec3(0.0f));
  EXPECT_EQ(changer->currentIndex(0), 2);

  // Entry 0 has materials 0 to 2 and is the sole entry, so each of these calls is out of range and
  // must change nothing.
  EXPECT_FALSE(changer->selectMaterial(0, 3));
  EXPECT_FALSE(changer->selectMaterial(1, 0));
  EXPECT_FALSE(changer->selectMaterial(-1, 0));
  EXPECT_EQ(slots[1].name, "Coat Black");
  EXPECT_TRUE(logContains("has no material 3"));
}

TEST_F(HorseTest, ReceiveDamageAppliesTheModifierToHealth) {
  loadHorse();
  auto* damageable = horse->getComponent<Damageable>();
  GameObject& relay = engine().createObject("Relay");
  StatModifier hit{"Health", StatModify::Subtract, 10};

  // The second of the three flags fires the "Damaged" trigger. With the other two off, the plain
  // 10 is taken and the damageMultiplier of 0.5 is not used: 100 becomes 90.
  damageable->receiveDamage({0, 0, 1}, &relay, hit, false, true, false);
  EXPECT_FLOAT_EQ(damageable->health, 90);
  EXPECT_EQ(horse->getComponent<Animator>()->triggerCount("Damaged"), 1);
  EXPECT_EQ(damageable->lastDamager(), &relay);
  // Doubled and then halved, the hit is 10 again, so 90 becomes 80. The second flag is off and the
  // trigger count stays at 1.
  damageable->receiveDamage({0, 0, 1}, &relay, hit, true, false, true);  // x2 x0.5
  EXPECT_FLOAT_EQ(damageable->health, 80);
  EXPECT_EQ(horse->getComponent<Animator>()->triggerCount("Damaged"), 1);
  // A modifier for another stat must not reach the health.
  damageable->receiveDamage({}, nullptr, {"Stamina", StatModify::Subtract, 50}, false, false,
                            false);
  EXPECT_FLOAT_EQ(damageable->health, 80);
  // 80 + 500 is held at the maxHealth of 100.
  damageable->receiveDamage({}, nullptr, {"Health", StatModify::Add, 500}, false, false, false);
  EXPECT_FLOAT_EQ(damageable->health, 100);
  damageable->receiveDamage({}, nullptr, {"Health", StatModify::Set, 0}, false, false, false);
  EXPECT_TRUE(damageable->isDead());
  EXPECT_TRUE(horse->getComponent<Animator>()->getBool("Death"));
  // Taken after death, to show that a dead horse no longer counts hits.
  const int hits = damageable->hitCount();
  damageable->receiveDamage({}, nullptr, hit, false, true, false);
  EXPECT_EQ(damageable->hitCount(), hits);
}

TEST_F(HorseTest, StatModifiersLoadFromSceneFiles) {
  struct Case {
    const char* json;
    StatModify modify;
    float value;
    const char* error;
  };
  // A key left out keeps its default, so a bare value means subtracting from "Health". In the rows
  // with an error only the message is compared, not the modify and value columns.
  const Case cases[] = {
      {R"({"stat": "Health", "modify": "Add", "value": 5})", StatModify::Add, 5, nullptr},
      {R"({"value": 7})", StatModify::Subtract, 7, nullptr},
      {R"({"modify": "Heal", "value": 7})", StatModify::Subtract, 0, "modify: expected"},
      {R"({"value": "much"})", StatModify::Subtract, 0, "value: expected a number"},
      {R"(12)", StatModify::Subtract, 0, "expected {"},
  };
  for (const auto& c : cases) {
    StatModifier out;
    // The object lookup can simply give null, because a modifier holds text and a number and
    // refers to no object.
    const auto error = FieldTraits<StatModifier>::fromJson(
        nlohmann::json::parse(c.json), out,
        [](const nlohmann::json&, std::string&) -> GameObject* { return nullptr; });
    if (c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
    } else {
      EXPECT_EQ(error, "") << c.json;
      EXPECT_EQ(out.modify, c.modify);
      EXPECT_FLOAT_EQ(out.value, c.value);
      EXPECT_EQ(out.stat, "Health");
    }
  }
  // Dividing by zero leaves the value as it was.
  EXPECT_FLOAT_EQ((StatModifier{"Health", StatModify::Divide, 0}).apply(40), 40);
}

TEST_F(HorseTest, FreeLookRigOrbitsItsTargetAndCanBeRetargeted) {
  engine().setFrameTime(0.1f);
  GameObject& a = engine().createObject("A");
  GameObject& b = engine().createObject("B");
  b.transform().setPosition({20, 0, 0});
  GameObject& cam = engine().createObject("Cam");
  auto* rig = cam.addComponent<FreeLookCameraRig>();
  rig->distance = 4;
  rig->height = 1;
  rig->setTarget(&a);
  engine().runFrame();
  // The camera circles a point `height` above its target, here (0, 1, 0), and not the target
  // itself.
  EXPECT_NEAR(glm::distance(cam.transform().position(), glm::vec3(0, 1, 0)), 4.0f, 1e-3f);

  VirtualInput::of(engine()).setAxis("Mouse X", 1);
  // Ten frames of 0.1 s with the axis at 1 make one second, so the rig's default turning rate is
  // 90 degrees a second.
  engine().runFrames(10);  // 90 degrees round
  VirtualInput::of(engine()).setAxis("Mouse X", 0);
  EXPECT_NEAR(rig->yaw(), 90.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(cam.transform().position(), glm::vec3(0, 1, 0)), 4.0f, 1e-3f);

  rig->setTarget(&b);
  // One frame is enough to reach the new target; the rig does not glide over from the old one.
  engine().runFrame();
  EXPECT_NEAR(glm::distance(cam.transform().position(), glm::vec3(20, 1, 0)), 4.0f, 1e-3f);
  const glm::vec3 toTarget = glm::normalize(glm::vec3(20, 1, 0) - cam.transform().position());
  // A dot product of 1 means that the camera looks straight at the raised point.
  EXPECT_NEAR(glm::dot(cam.transform().forward(), toTarget), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace sp::test
