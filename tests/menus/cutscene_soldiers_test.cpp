/*
 * Builds the menu cutscene from soldiers, step sounds and muzzle flashes, then calls its two cues
 * by hand and checks what happens at once and what follows after a delay. The lists are parallel:
 * walker i goes with step sound i and flash i, and shooter i also uses flash i. The last two tests
 * give too few flashes, once at run time and once for the scene check.
 */
#include <gtest/gtest.h>

#include "menus/main_menu_cutscene.h"
#include "menus/menu_fixture.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/packages/path_follower.h"

namespace sp {
namespace {

class CutsceneSoldiersTest : public test::MenuTest {
 protected:
  // A soldier with an animator and a gun sound; walkers also have a path follower.
  GameObject& soldier(const std::string& name, bool walker) {
    GameObject& o = make(name);
    if (walker) add<PathFollower>(o).points = {{0, 0, 50}};
    add<Animator>(o);
    add<AudioSource>(o);
    return o;
  }
  // The flash count is separate from the soldier counts so that a test can make that list too
  // short.
  void build(int walkers, int shooters, int flashes) {
    cutscene = &add<MainMenuCutscene>(make("Cutscene"));
    for (int i = 0; i < walkers; ++i) {
      cutscene->soliders.emplace_back(&soldier("Walker" + std::to_string(i), true));
      AudioSource& steps = sound("Steps" + std::to_string(i));
      // The steps must already be playing, or finding them silent after the halt would prove
      // nothing.
      steps.play();
      cutscene->solidersWalk.emplace_back(&steps.gameObject());
    }
    for (int i = 0; i < shooters; ++i)
      cutscene->solidersShoot.emplace_back(&soldier("Shooter" + std::to_string(i), false));
    for (int i = 0; i < flashes; ++i)
      cutscene->muzzleFireObj.emplace_back(&make("Flash" + std::to_string(i), nullptr, false));
    engine().runFrame();
  }
  // at() throws on a bad index, so a wrongly built list fails the test at once.
  GameObject& at(const std::vector<Handle<GameObject>>& list, std::size_t i) {
    return *list.at(i).get();
  }

  MainMenuCutscene* cutscene = nullptr;
};

TEST_F(CutsceneSoldiersTest, WalkersHaltAndFireAfterTheirDelay) {
  build(2, 0, 2);
  cutscene->stopSoldiers();
  for (std::size_t i = 0; i < 2; ++i) {
    GameObject& walker = at(cutscene->soliders, i);
    EXPECT_TRUE(walker.getComponent<PathFollower>()->stopped());
    EXPECT_EQ(walker.getComponent<Animator>()->triggerCount("isWalk"), 1);
    EXPECT_FALSE(walker.getComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(at(cutscene->solidersWalk, i).getComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(at(cutscene->muzzleFireObj, i).activeSelf());
  }
  runSeconds(0.35);
  EXPECT_TRUE(at(cutscene->soliders, 0).getComponent<AudioSource>()->isPlaying());
}

TEST_F(CutsceneSoldiersTest, ShootersFireHalfASecondAfterTheirCue) {
  build(0, 2, 2);
  cutscene->shootSoldiers();
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(at(cutscene->solidersShoot, i).getComponent<Animator>()->triggerCount("isShoot"), 1);
    EXPECT_TRUE(at(cutscene->muzzleFireObj, i).activeSelf());
  }
  // Silent at 0.45 s and playing at 0.55 s brackets the half-second delay, while the flash is on
  // from the cue itself.
  runSeconds(0.45);
  EXPECT_FALSE(at(cutscene->solidersShoot, 0).getComponent<AudioSource>()->isPlaying());
  runSeconds(0.1);
  EXPECT_TRUE(at(cutscene->solidersShoot, 0).getComponent<AudioSource>()->isPlaying());
}

TEST_F(CutsceneSoldiersTest, ShortParallelListsAreReportedNotOverrun) {
  // The second walker and the second shooter both lack a flash. They must still halt and play
  // their shooting animation.
  build(2, 2, 1);
  cutscene->stopSoldiers();
  cutscene->shootSoldiers();
  EXPECT_TRUE(logContains("muzzleFireObj has 1 entries, entry 1 is needed"));
  EXPECT_TRUE(at(cutscene->soliders, 1).getComponent<PathFollower>()->stopped());
  EXPECT_EQ(at(cutscene->solidersShoot, 1).getComponent<Animator>()->triggerCount("isShoot"), 1);
}

TEST_F(CutsceneSoldiersTest, SceneCheckFindsListsTooShortForTheirPartners) {
  build(3, 2, 2);
  std::vector<std::string> problems;
  cutscene->type().validate(*cutscene, problems);
  ASSERT_EQ(problems.size(), 1u);
  // The longer partner sets the need: three walkers ask for 3 flashes, while the two shooters
  // would be content with 2, so only one problem is reported.
  EXPECT_EQ(problems[0], "field muzzleFireObj: 2 entries, at least 3 needed");
}

}  // namespace
}  // namespace sp
