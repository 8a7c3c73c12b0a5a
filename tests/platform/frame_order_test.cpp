/*
 * Checks the order of the moments within a frame, the number of physics steps in a stretch of game
 * time, one-frame key taps and which web addresses the engine agrees to open. StepRecorder adds a
 * word to the static list behind steps() at each moment, and FrameOrderTest clears that list
 * before each of its tests.
 */
#include <gmock/gmock.h>

#include "platform/engine/registration.h"
#include "platform/engine_fixture.h"

namespace sp::test {
namespace {

using ::testing::ElementsAre;

std::vector<std::string>& steps() {
  static std::vector<std::string> lines;
  return lines;
}

// Notes the per-frame moments, and a delayed call, in the order the frame runs them.
class StepRecorder : public Component {
 public:
  void onFixedUpdate() override { steps().push_back("fixed"); }
  void onUpdate() override { steps().push_back("update"); }
  void onAnimatorIK() override { steps().push_back("ik"); }
  void onLateUpdate() override { steps().push_back("late"); }
  void mark() { steps().push_back("delayed"); }
  static void describe(TypeBuilder<StepRecorder>& t) { t.op("mark", &StepRecorder::mark); }
};
const AutoRegister<StepRecorder> recorderType("StepRecorder");

class FrameOrderTest : public EngineTest {
 protected:
  void SetUp() override { steps().clear(); }
};

TEST_F(FrameOrderTest, PhysicsThenEveryFrameThenDelayedCallsThenInverseKinematicsThenLate) {
  auto* recorder = engine().createObject("r").addComponent<StepRecorder>();
  // A frame as long as one 0.02 second physics step gives one "fixed" in the frame compared below;
  // at 1/60 second some frames would hold none.
  engine().setFrameTime(0.02);
  engine().runFrame();  // first frame: start, then one physics step
  steps().clear();
  // With delay 0 the call is due in the very next frame, which shows its place between the update
  // and the inverse kinematics.
  recorder->invoke("mark", 0);
  engine().runFrame();
  EXPECT_THAT(steps(), ElementsAre("fixed", "update", "delayed", "ik", "late"));
}

TEST_F(FrameOrderTest, PhysicsStepsMatchScaledTimeAndStopAtTimeScaleZero) {
  engine().createObject("r").addComponent<StepRecorder>();
  engine().runSeconds(1.0);
  auto fixedSteps = [] { return std::count(steps().begin(), steps().end(), "fixed"); };
  EXPECT_EQ(fixedSteps(), 50);  // 60 frames of 1/60 s hold fifty 0.02 s steps
  steps().clear();
  engine().setTimeScale(0);
  engine().runSeconds(1.0);
  EXPECT_EQ(fixedSteps(), 0);
  // Frames still run at time scale zero: the 60 updates go on while physics stands still.
  EXPECT_EQ(std::count(steps().begin(), steps().end(), "update"), 60);
}

TEST_F(EngineTest, KeysTappedForOneFrameAreDownAndUpThatFrameOnly) {
  engine().input().tapKey("escape");
  // The tap counts as both pressed and released before a frame has run; running one clears both.
  EXPECT_TRUE(engine().input().keyUp("escape"));
  EXPECT_TRUE(engine().input().keyDown("escape"));
  engine().runFrame();
  EXPECT_FALSE(engine().input().keyUp("escape"));
  EXPECT_FALSE(engine().input().key("escape"));
}

TEST_F(EngineTest, OnlyWebAddressesAreOpened) {
  engine().app().openUrl("https://example.com/app");
  engine().app().openUrl("file:///etc/passwd");
  engine().app().openUrl("javascript:alert(1)");
  // openedUrls lists the accepted addresses, so the two refused schemes must not appear in it.
  EXPECT_EQ(engine().app().openedUrls(), std::vector<std::string>{"https://example.com/app"});
  EXPECT_TRUE(logContains("Refused to open \"file:///etc/passwd\""));
}

TEST_F(EngineTest, AddressesWithControlCharactersAreRefused) {
  for (const char* url : {"https://example.com/\nhttps://other.example", "http://a.example/\r",
                          "https://a.example/\t", "https://a.example/\x7f"})
    engine().app().openUrl(url);
  // The length is given because a plain literal would end at the zero byte: 18 characters of
  // address, the zero byte and b make 20.
  engine().app().openUrl(std::string("https://a.example/\0b", 20));
  EXPECT_TRUE(engine().app().openedUrls().empty());
  EXPECT_TRUE(logContains("Refused to open \"https://example.com/\\x0ahttps://other.example\""));
  EXPECT_TRUE(logContains("Refused to open \"https://a.example/\\x00b\""));
  // Control characters are written to the log as escapes such as \x0a, so a refused address cannot
  // break its line in two.
  for (const auto& line : logLines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace sp::test
