/*
 * Checks the timing of three flashing scripts: a siren with two halves, a light bar with two
 * groups of lights and a sign with a row of arrows. Each test wires the lists before the first
 * frame, then steps the engine to chosen game times and compares which objects are active, written
 * as a string with 1 for lit and 0 for dark. The sample times lie close to either side of a
 * switch, so a wrong interval shows up. The last tests cover a paused game and incomplete lists.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "platform/engine/light.h"
#include "world/flashers.h"
#include "world/world_fixture.h"

namespace sp::test {
namespace {

class FlashersTest : public WorldTest {
 protected:
  std::vector<Handle<Light>> lights(const std::string& prefix, int count) {
    std::vector<Handle<Light>> made;
    for (const auto& o : makeObjects(prefix, count)) made.emplace_back(o->addComponent<Light>());
    return made;
  }
  // The scripts switch whole objects, not the Light components, so the lit pattern is read from
  // the objects that carry the lights.
  static std::vector<Handle<GameObject>> objectsOf(const std::vector<Handle<Light>>& group) {
    std::vector<Handle<GameObject>> objects;
    for (const auto& l : group) objects.emplace_back(&l->gameObject());
    return objects;
  }
  using Phase = std::pair<double, const char*>;
  // From the first frame on, the lit pattern of `objects()` at each game time of `phases`.
  template <class Objects>
  void expectPhases(std::initializer_list<Phase> phases, Objects objects) {
    // The first frame gets the scripts going, so even the phase at 0.0 is read after it. Phases
    // must be in rising order, as runTo only moves forward. The objects are asked for anew at each
    // one.
    engine().runFrame();
    for (const auto& [at, pattern] : phases) {
      runTo(at);
      EXPECT_EQ(litPattern(objects()), pattern) << "at " << at << " s";
    }
  }
  // Runs whole frames up to the game time `seconds` (frames of 1/60 s).
  void runTo(double seconds) {
    while (engine().time().gameTime + 1e-6 < seconds) engine().runFrame();
  }
};

TEST_F(FlashersTest, SirenHalvesAlternateEveryTenthOfASecond) {
  auto* siren = engine().createObject("PoliceCar").addComponent<SirenScript>();
  siren->siren = makeObjects("Half", 2);
  // One switch every 0.1 s: at 1.01 s ten have passed, an even number, so the first half is lit
  // again, and at 1.11 s the second.
  expectPhases({{0.0, "10"},
                {0.09, "10"},
                {0.11, "01"},
                {0.19, "01"},
                {0.21, "10"},
                {1.01, "10"},
                {1.11, "01"}},
               [&] { return siren->siren; });
}

TEST_F(FlashersTest, LightBarSwitchesWholeLightObjectsByIndexEachPhase) {
  auto* bar = engine().createObject("LightBar").addComponent<BackLightsEffect>();
  bar->firstLights = lights("Red", 2);
  bar->secondLights = lights("Blue", 3);  // the extra entry is not part of the pairs
  // Switched off by hand before the start. It is the last digit of the patterns below and must
  // stay 0 even while the blue group is lit, which shows that the bar leaves it alone.
  bar->secondLights[2]->gameObject().setActive(false);
  expectPhases({{0.0, "11000"}, {0.49, "11000"}, {0.51, "00110"}, {0.99, "00110"}, {1.01, "11000"}},
               [&] {
                 auto all = objectsOf(bar->firstLights);
                 for (const auto& o : objectsOf(bar->secondLights)) all.push_back(o);
                 return all;
               });
}

TEST_F(FlashersTest, LightBarHonoursItsFrequency) {
  auto* bar = engine().createObject("LightBar").addComponent<BackLightsEffect>();
  bar->firstLights = lights("Red", 1);
  bar->secondLights = lights("Blue", 1);
  // The value works as seconds per phase: the first group is dark after 0.2 s and lit again after
  // 0.4 s.
  bar->frequency = 0.2f;
  engine().runFrame();
  runTo(0.21);
  EXPECT_FALSE(bar->firstLights[0]->gameObject().activeSelf());
  runTo(0.41);
  EXPECT_TRUE(bar->firstLights[0]->gameObject().activeSelf());
}

TEST_F(FlashersTest, DirectionSignLightsOneArrowAtATimeInTurn) {
  auto* sign = engine().createObject("Sign").addComponent<DirectionArrowAnim>();
  sign->Arrows = makeObjects("Arrow", 3);
  // Each arrow has 0.7 s, so a round of three takes 2.1 s and the first arrow is lit again at 2.11
  // s.
  expectPhases(
      {{0.0, "100"}, {0.69, "100"}, {0.71, "010"}, {1.41, "001"}, {2.11, "100"}, {2.81, "010"}},
      [&] { return sign->Arrows; });
}

TEST_F(FlashersTest, PausedGameFreezesEveryFlasherInItsPhase) {
  auto* siren = engine().createObject("PoliceCar").addComponent<SirenScript>();
  siren->siren = makeObjects("Half", 2);
  auto* bar = engine().createObject("LightBar").addComponent<BackLightsEffect>();
  bar->firstLights = lights("Red", 1);
  bar->secondLights = lights("Blue", 1);
  auto* sign = engine().createObject("Sign").addComponent<DirectionArrowAnim>();
  sign->Arrows = makeObjects("Arrow", 3);
  engine().runFrame();
  // At 0.75 s the siren is in its eighth phase of 0.1 s, the bar in its second of 0.5 s and the
  // sign in its second of 0.7 s.
  runTo(0.75);  // siren second half, bar second group, sign second arrow
  engine().setTimeScale(0);
  // Counts frames because game time stands still at scale 0, and runTo would wait for it without
  // end.
  for (int i = 0; i < 300; ++i) {
    engine().runFrame();
    ASSERT_EQ(litPattern(siren->siren), "01");
    ASSERT_EQ(litPattern(objectsOf(bar->firstLights)), "0");
    ASSERT_EQ(litPattern(sign->Arrows), "010");
  }
  engine().setTimeScale(1);
  // The siren was due to switch at 0.8 s of game time and does so now; the 300 paused frames have
  // not used up any of its phase.
  runTo(0.81);
  EXPECT_EQ(litPattern(siren->siren), "10");
}

// Short or half-wired lists: what is there keeps flashing, the rest is reported once per field.
TEST_F(FlashersTest, MalformedListsAreReportedOnceAndTheMissingStepsSkipped) {
  auto* oneHalf = engine().createObject("OneHalf").addComponent<SirenScript>();
  oneHalf->siren = makeObjects("Half", 1);
  auto* noHalves = engine().createObject("NoHalves").addComponent<SirenScript>();
  auto* twoArrows = engine().createObject("TwoArrows").addComponent<DirectionArrowAnim>();
  twoArrows->Arrows = makeObjects("Arrow", 2);
  auto* holes = engine().createObject("Holes").addComponent<DirectionArrowAnim>();
  holes->Arrows = makeObjects("Spot", 3);
  // A gap in the middle of a list of the right length, reported by its index, which counts from 0.
  holes->Arrows[1] = nullptr;
  auto* shortBar = engine().createObject("ShortBar").addComponent<BackLightsEffect>();
  shortBar->firstLights = lights("Red", 3);
  shortBar->secondLights = lights("Blue", 1);

  engine().runFrame();
  // Three seconds take each script through its missing step several times, so a count of 1 below
  // means the error is not repeated.
  runTo(3);
  EXPECT_EQ(errorsWith("SirenScript on \"OneHalf\": siren has 1 entries, entry 1 is needed"), 1);
  EXPECT_EQ(errorsWith("SirenScript on \"NoHalves\": siren has 0 entries"), 1);
  EXPECT_EQ(errorsWith("DirectionArrowAnim on \"TwoArrows\": Arrows has 2 entries, entry 2 is"), 1);
  EXPECT_EQ(errorsWith("DirectionArrowAnim on \"Holes\": Arrows entry 1 is not set"), 1);
  EXPECT_EQ(errorsWith("BackLightsEffect on \"ShortBar\": secondLights has 1 entries"), 1);

  // Still running on what they have: the lone half flashes, the sign steps on.
  runTo(3.05);
  const bool halfOn = oneHalf->siren[0]->activeSelf();
  // One siren phase later the lone half must have changed state, whichever it was in before.
  runTo(3.15);
  EXPECT_NE(oneHalf->siren[0]->activeSelf(), halfOn);
  // The siren without halves still keeps one call waiting, either to "first" or to "second": its
  // cycle has neither stopped nor doubled.
  EXPECT_EQ(
      engine().pendingInvokes(*noHalves, "first") + engine().pendingInvokes(*noHalves, "second"),
      1);
  // Four whole steps of 0.7 s have passed by 3.49 s, and 4 modulo 3 is 1, the second arrow. At
  // 3.51 s it is five, which leads to index 2.
  runTo(3.49);
  EXPECT_EQ(litPattern(twoArrows->Arrows), "01");
  runTo(3.51);
  EXPECT_EQ(litPattern(twoArrows->Arrows), "00");  // the missing third arrow's turn
}

}  // namespace
}  // namespace sp::test
