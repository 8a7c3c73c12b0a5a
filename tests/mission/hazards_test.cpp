/*
 * Exercises the smaller mission components one at a time: mount dressing, enemy respawners, mines,
 * health bar targets and breaking chains. The fixture first starts mission 8 and dismisses its
 * briefing, then each test adds its own objects to that running scene. Fields are filled in before
 * the next frame, because components added here read them when they start. Results are read from
 * the objects, the log, the kill counter and the analytics records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "mission/arrow_script.h"
#include "mission/chain_break.h"
#include "mission/load_player.h"
#include "mission/mine_script.h"
#include "mission/mission_fixture.h"
#include "mission/respawner_script.h"
#include "platform/engine/animator.h"
#include "platform/engine/ui.h"
#include "platform/packages/renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/analytics_recorder.h"
#include "state/game_constants.h"

namespace sp::test {
namespace {

class HazardsTest : public MissionTest {
 protected:
  // The base set-up must come first, since startMission() relies on the fixture it prepares.
  void SetUp() override {
    MissionTest::SetUp();
    startMission(8);
    dismissBriefing();
  }
  // Makes numbered children of the parent, ten units apart along x; three of them stand at x 0, 10
  // and 20. The differing positions let a test tell which one was used.
  std::vector<Handle<GameObject>> children(GameObject& parent, int count) {
    std::vector<Handle<GameObject>> made;
    for (int i = 0; i < count; ++i) {
      GameObject& child = engine().createObject(parent.name() + std::to_string(i), &parent);
      child.transform().setPosition({static_cast<float>(i * 10), 0, 3});
      made.emplace_back(&child);
    }
    return made;
  }
};

TEST_F(HazardsTest, LoadPlayerShowsTheSelectedMountsObjectEvenWhenLocked) {
  GameConstants::activeCharacter = 3;  // "car3" is not unlocked
  GameObject& dresser = engine().createObject("Dresser");
  auto* loader = dresser.addComponent<LoadPlayer>();
  loader->objectsToRender = children(dresser, 3);
  engine().runFrame();
  EXPECT_TRUE(logContains("Start:character: 3"));
  EXPECT_FALSE(loader->objectsToRender[0]->activeSelf());
  EXPECT_FALSE(loader->objectsToRender[1]->activeSelf());
  // Characters count from 1 and the list from 0, so character 3 shows entry 2.
  EXPECT_TRUE(loader->objectsToRender[2]->activeSelf());
}

// Character 3 needs entry 2, but two objects end at entry 1. Both are still hidden and the gap is
// logged, so no wrong mount is shown in its place.
TEST_F(HazardsTest, LoadPlayerWithTooFewObjectsHidesThemAndReports) {
  GameConstants::activeCharacter = 3;
  GameObject& dresser = engine().createObject("Dresser");
  auto* loader = dresser.addComponent<LoadPlayer>();
  loader->objectsToRender = children(dresser, 2);
  engine().runFrame();
  EXPECT_TRUE(logContains("objectsToRender has 2 entries, entry 2 is needed"));
  EXPECT_FALSE(loader->objectsToRender[0]->activeSelf());
  EXPECT_FALSE(loader->objectsToRender[1]->activeSelf());
}

TEST_F(HazardsTest, LoadPlayerSwapsOneSlotOfTheRightRenderer) {
  GameConstants::activeCharacter = 2;
  GameObject& body = engine().createObject("Body");
  // Added before the skinned renderer, so a loader that simply took the first renderer on the
  // object would change this one and fail the last comparison.
  auto* plain = body.addComponent<Renderer>();
  plain->materials = {{"Plain"}};
  auto* skinned = body.addComponent<Renderer>();
  skinned->skinned = true;
  skinned->materials = {{"Skin"}, {"Coat"}, {"Tack"}};
  auto* loader = body.addComponent<LoadPlayer>();
  loader->isMaterial = true;
  loader->isSkinMesh = true;
  loader->MaterialLayerNumber = 1;
  // Character 2 picks entry 1, "Coat2", and MaterialLayerNumber 1 puts it in the middle slot. The
  // slots on either side must keep their materials.
  loader->materialToRender = {{"Coat1"}, {"Coat2"}, {"Coat3"}};
  engine().runFrame();
  EXPECT_EQ(skinned->materials, (std::vector<Material>{{"Skin"}, {"Coat2"}, {"Tack"}}));
  EXPECT_EQ(plain->materials, (std::vector<Material>{{"Plain"}}));

  // The renderer has three slots, 0 to 2. A slot beyond them must be reported rather than written.
  loader->MaterialLayerNumber = 7;
  loader->loadMaterial();
  EXPECT_TRUE(logContains("the renderer has no material slot 7"));
}

TEST_F(HazardsTest, RespawnerDrawsAmongItsOwnPointsAndSpawnsThere) {
  GameObject& points = engine().createObject("Spawn");
  const auto spawnPoints = children(points, 3);
  std::vector<respawnerScript*> spawners;
  // Forty draws make a missing point very unlikely: with even chances among three, about 3 ×
  // (2/3)^40, or three in ten million. Fewer spawners would make the size check below fail now and
  // then.
  for (int i = 0; i < 40; ++i) {
    auto* spawner = engine().createObject("Spawner").addComponent<respawnerScript>();
    spawner->startPoint = spawnPoints;
    spawner->submarineEnemy = "mission_enemy";
    spawners.push_back(spawner);
  }
  engine().runFrame();
  std::set<int> drawn;
  for (auto* spawner : spawners) {
    EXPECT_GE(spawner->num, 0);
    EXPECT_LT(spawner->num, 3);
    drawn.insert(spawner->num);
  }
  EXPECT_EQ(drawn.size(), 3u);

  respawnerScript& spawner = *spawners.front();
  // Called twice to show that the point drawn at the start is kept: both enemies stand where num
  // points, and the spawner has moved there too.
  spawner.respawn();
  spawner.respawn();
  const glm::vec3 at = spawnPoints[static_cast<std::size_t>(spawner.num)]->transform().position();
  EXPECT_EQ(spawner.transform().position(), at);
  const auto enemies = engine().findAllWithTag("Enemy");
  ASSERT_EQ(enemies.size(), 2u);
  for (GameObject* enemy : enemies) EXPECT_EQ(enemy->transform().position(), at);
}

TEST_F(HazardsTest, RespawnerWithoutPointsSpawnsNothing) {
  auto* spawner = engine().createObject("Spawner").addComponent<respawnerScript>();
  // The enemy is named, so the empty point list is the one thing that stops the spawn.
  spawner->submarineEnemy = "mission_enemy";
  engine().runFrame();
  spawner->respawn();
  EXPECT_TRUE(logContains("startPoint has no spawn points"));
  EXPECT_TRUE(engine().findAllWithTag("Enemy").empty());
}

TEST_F(HazardsTest, MineGoesOffOnlyForThePlayer) {
  auto& mine = volume<MineScript>("Mine", "Untagged");
  GameObject& blast = engine().createObject("Blast", &mine.gameObject());
  // Hidden at first, so finding it active later shows that the mine set it off.
  blast.setActive(false);
  mine.explotion = Handle<GameObject>(&blast);
  engine().runFrame();

  GameObject& car = engine().createObject("Car");
  car.setTag("traffic");
  car.addComponent<BoxCollider>();
  // The assertion makes sure the car's entry was really delivered. Without it, a mine that stayed
  // active would prove nothing.
  ASSERT_TRUE(engine().system<PhysicsWorld>().simulateTriggerEnter(mine.gameObject(), car));
  EXPECT_TRUE(mine.gameObject().activeSelf());

  enter(mine.gameObject());
  EXPECT_FALSE(mine.gameObject().activeSelf());
  EXPECT_TRUE(blast.activeSelf());
  // The blast has to leave its parent before the mine is switched off and destroyed, because a
  // child would be hidden and removed along with it.
  EXPECT_EQ(blast.parent(), nullptr);
  EXPECT_EQ(blast.transform().position(), glm::vec3(1000, 1000, 1000));
  // The mine is only inactive at first and is gone from the scene after about two seconds, while
  // the detached blast remains.
  engine().runSeconds(2.1);
  EXPECT_EQ(engine().findObject("Mine", true), nullptr);
  EXPECT_NE(engine().findObject("Blast", true), nullptr);
}

TEST_F(HazardsTest, HealthBarTargetCountsOneKill) {
  GameObject& target = engine().createObject("Target");
  auto* animator = target.addComponent<Animator>();
  auto* bar = engine().createObject("Bar").addComponent<Slider>();
  bar->setRange(0, 100);
  bar->setValue(30);
  auto* arrow = target.addComponent<ArrowScript>();
  arrow->HealthBar = Handle<Slider>(bar);
  arrow->setHealthCheck();
  EXPECT_EQ(GameConstants::enemyDeadCount, 0);
  // The first check, at 30, counted nothing; this one, at 0, counts the kill.
  bar->setValue(0);
  arrow->setHealthCheck();
  // Refilled and emptied again: the target must remember that it was counted, since the bar alone
  // reads like a fresh kill.
  bar->setValue(50);
  bar->setValue(0);
  arrow->setHealthCheck();
  EXPECT_EQ(GameConstants::enemyDeadCount, 1);
  EXPECT_EQ(animator->triggerCount("isDead"), 1);
}

TEST_F(HazardsTest, BreakingChainsFailTheMissionOnce) {
  auto* first = engine().createObject("Chain1").addComponent<ChainBreak>();
  auto* second = engine().createObject("Chain2").addComponent<ChainBreak>();
  // The failure flag is set within the call, while the panel is looked for after further frames.
  first->onJointBreak(1500);
  EXPECT_TRUE(GameConstants::isLevelFail);
  EXPECT_TRUE(logContains("chain broke: 1500"));
  engine().runFrame();
  second->onJointBreak(900);
  engine().runFrame();
  EXPECT_TRUE(shown("LevelFailPanel"));
  // Two chains broke, yet one failure may be recorded; a second record would count the same
  // attempt twice.
  const auto& records = analytics().records();
  EXPECT_EQ(std::count_if(records.begin(), records.end(),
                          [](const AnalyticsRecord& r) {
                            return r.kind == AnalyticsRecord::Kind::Progression &&
                                   r.status == ProgressionStatus::Fail;
                          }),
            1);
}

}  // namespace
}  // namespace sp::test
