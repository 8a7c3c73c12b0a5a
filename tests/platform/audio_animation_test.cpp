/*
 * Checks sound sources, the animator's stored state and timed animation events without playing
 * real sound or animation. The tests build objects in code or load them from JSON, let game time
 * pass, and read back what the components recorded. Sounds and events follow the engine's clock,
 * so the run lengths are chosen to end just past the moment under test.
 */
#include <gtest/gtest.h>

#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine_fixture.h"
#include "platform_fixture_types.h"

namespace sp::test {
namespace {

TEST_F(EngineTest, AudioSourcePlaysAfterItsDelayInGameTimeAndStopsAtTheEndOfItsClip) {
  auto* source = engine().createObject("s").addComponent<AudioSource>();
  // Sets the length by hand, so the source knows when to end without a clip file.
  source->clipLength = 1.0f;
  engine().runFrame();
  source->playDelayed(0.5f);
  // With time stopped, two seconds of running use up none of the half-second delay.
  engine().setTimeScale(0);
  engine().runSeconds(2);
  EXPECT_FALSE(source->isPlaying());
  engine().setTimeScale(1);
  // The delay ends at 0.5 and the clip at 1.5 of game time; this run stops at 0.55 and the next at
  // 1.55.
  engine().runSeconds(0.55);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->playCount(), 1);
  engine().runSeconds(1.0);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  // A play stopped at once still counts.
  EXPECT_EQ(source->playCount(), 2);
}

TEST_F(EngineTest, AnimatorKeepsBoolsTriggersBonesAndTheHandGoal) {
  // The field rightLowerArm holds an object id, 2, which loading turns into a reference to the
  // forearm.
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "body", "components": [{"type": "Animator", "fields": {"rightLowerArm": 2}}]},
    {"id": 2, "name": "forearm", "parent": 1}]})"));
  auto* animator = engine().findObject("body")->getComponent<Animator>();
  EXPECT_FALSE(animator->getBool("isDead"));
  animator->setBool("isDead", true);
  EXPECT_TRUE(animator->getBool("isDead"));
  animator->setTrigger("isShoot");
  animator->setTrigger("isShoot");
  // Setting a trigger twice is counted twice, unlike a bool, which only holds its last value.
  EXPECT_EQ(animator->triggerCount("isShoot"), 2);
  EXPECT_EQ(animator->boneTransform(HumanBone::RightLowerArm), engine().findObject("forearm"));
  EXPECT_EQ(animator->boneTransform(HumanBone::RightHand), nullptr);
  animator->setIKPosition(IKGoal::RightHand, {1, 2, 3});
  animator->setIKPositionWeight(IKGoal::RightHand, 0.5f);
  EXPECT_EQ(animator->ikPosition(IKGoal::RightHand), glm::vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(animator->ikPositionWeight(IKGoal::RightHand), 0.5f);
}

// The events are listed out of time order on purpose: at 0.52 only the second has run, giving 1,
// and at 1.02 the first adds 10, giving 11.
TEST_F(EngineTest, AnimationEventsCallTheirOperationsOnceAtTheirTimes) {
  ASSERT_TRUE(load(R"({"objects": [
    {"id": 1, "name": "target", "components": [{"type": "Probe"}]},
    {"id": 2, "name": "clip", "components": [{"type": "AnimationEvents", "fields": {"events": [
      {"time": 1.0, "target": 1, "component": "Probe", "op": "add", "arg": 10},
      {"time": 0.5, "target": 1, "component": "Probe", "op": "add", "arg": 1}]}}]}]})"));
  auto* probe = engine().findObject("target")->getComponent<Probe>();
  engine().runSeconds(0.52);
  EXPECT_EQ(probe->counter, 1);
  engine().runSeconds(0.5);
  EXPECT_EQ(probe->counter, 11);
  engine().runSeconds(2);
  EXPECT_EQ(probe->counter, 11);  // no loop: each event once
}

// Clip files are looked up in the game's own sounds folder.
class AudioClipTest : public EngineTest {
 protected:
  AudioClipTest() : EngineTest(std::filesystem::path(SP_SOURCE_DIR) / "assets") {}
};

TEST_F(AudioClipTest, TheCheckReportsANamedClipWithoutItsFile) {
  auto* source = engine().createObject("s").addComponent<AudioSource>();
  // Gives the source a clip name and returns what its type's validation adds to an empty list.
  const auto problemsWith = [&](const std::string& clip) {
    source->clip = clip;
    std::vector<std::string> problems;
    source->type().validate(*source, problems);
    return problems;
  };
  EXPECT_TRUE(problemsWith("").empty());  // a source without a clip is silent, not broken
  EXPECT_TRUE(problemsWith("ui_click").empty());
  // Both names with a folder in them point at or near a real clip, yet are reported like a missing
  // one: a clip is named without any path.
  for (const char* missing : {"no_such_clip", "../sounds/ui_click", "sounds/ui_click"}) {
    const auto problems = problemsWith(missing);
    // Stops here on a wrong count, as the next line reads the first entry.
    ASSERT_EQ(problems.size(), 1u) << missing;
    EXPECT_NE(problems[0].find("field clip: no sound file"), std::string::npos) << problems[0];
  }
  EXPECT_TRUE(AudioSource::clipFile(engine().assetsDir(), "music_menu"));
}

}  // namespace
}  // namespace sp::test
