/*
 * Builds components with deliberately broken data and compares what their type's validate function
 * says with exact text. No frame is run, so the findings come from the fields, tags and sibling
 * components alone.
 */
#include <gtest/gtest.h>

#include "platform/engine/light.h"
#include "platform/engine/registry.h"
#include "platform/packages/path_follower.h"
#include "platform/physics/collider.h"
#include "world/crane_animations.h"
#include "world/flashers.h"
#include "world/rotate_around.h"
#include "world/scaling_object.h"
#include "world/traffic.h"
#include "world/world_fixture.h"

namespace sp::test {
namespace {

// What `saddle-patrol check` reports for a component as a scene would build it.
std::string problemsOf(const Component& component) {
  std::vector<std::string> problems;
  component.type().validate(component, problems);
  std::string joined;
  for (const auto& p : problems) joined += p + "; ";
  return joined;
}

using SceneChecksTest = WorldTest;

TEST_F(SceneChecksTest, MalformedWorldDataIsFoundBeforeTheSceneRuns) {
  auto* siren = engine().createObject("Siren").addComponent<SirenScript>();
  siren->siren = makeObjects("Half", 1);
  auto* sign = engine().createObject("Sign").addComponent<DirectionArrowAnim>();
  sign->Arrows = makeObjects("Arrow", 3);
  // Entries are counted from zero, so the third arrow is reported as entry 2.
  sign->Arrows[2] = nullptr;
  auto* bar = engine().createObject("Bar").addComponent<BackLightsEffect>();
  for (int i = 0; i < 2; ++i)
    bar->firstLights.emplace_back(engine().createObject("Red").addComponent<Light>());
  // The first group has its two lights, so only the second is reported.
  bar->secondLights = {bar->firstLights[0]};
  auto* prop = engine().createObject("Prop").addComponent<RotateAround>();
  auto* pulse = engine().createObject("Pulse").addComponent<ScalingObject>();
  pulse->minSize = 2;
  GameObject& car = engine().createObject("Car");
  car.setTag("traffic");
  auto* traffic = car.addComponent<Traffic>();
  auto* crane = engine().createObject("Crane").addComponent<CraneAnimations>();

  EXPECT_EQ(problemsOf(*siren), "field siren: 1 entries, at least 2 needed; ");
  EXPECT_EQ(problemsOf(*sign), "field Arrows: entry 2 is not set; ");
  EXPECT_EQ(problemsOf(*bar), "field secondLights: 1 entries, at least 2 needed; ");
  EXPECT_EQ(problemsOf(*prop), "field target: not set, the prop has nothing to circle; ");
  EXPECT_EQ(problemsOf(*pulse), "field minSize: above maxSize; ");
  EXPECT_EQ(problemsOf(*traffic),
            "no path follower on the vehicle: it would never drive; no trigger volume on the "
            "vehicle: it would never halt; ");
  // Searched for as a part, because the crane has other empty joints in its report; these three
  // must still follow each other in this order.
  EXPECT_NE(problemsOf(*crane).find("field excavatorScoop: not set; field truckBasket: not set; "
                                    "field drill: not set; "),
            std::string::npos);

  // A parked car (not tagged "traffic") needs neither; a wired vehicle passes.
  car.setTag("Untagged");
  EXPECT_EQ(problemsOf(*traffic), "");
  car.setTag("traffic");
  car.addComponent<PathFollower>();
  // The collider has to be a trigger to count as the volume that makes the vehicle halt.
  car.addComponent<BoxCollider>()->isTrigger = true;
  EXPECT_EQ(problemsOf(*traffic), "");
}

}  // namespace
}  // namespace sp::test
