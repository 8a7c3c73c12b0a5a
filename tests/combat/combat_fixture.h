/*
 * Builds the scene that the combat tests share: a rider, a switched-off gameplay manager and, on
 * request, fully wired soldiers. The constructor sets up the rider first; a test then adds
 * soldiers, places the player and runs steps. One template builds the three kinds of soldier and
 * returns pointers to their parts, so tests can read the effects on animator, gun, health bar and
 * agent directly. Logged lines are read back through small helpers, because bad scene data shows
 * up there.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "combat/collider_detection.h"
#include "combat/enemy_ai.h"
#include "combat/enemy_ai_crouch.h"
#include "combat/enemy_ai_pos_changer.h"
#include "combat/muzzle_fire.h"
#include "mission/game_play_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/ui.h"
#include "platform/packages/nav_agent.h"
#include "platform/packages/path_follower.h"
#include "platform/packages/rider_controller.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "state/game_constants.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {

// The parts of one soldier built in code, so a test can reach each of them.
struct SoldierParts {
  // The pointers own nothing. They refer to objects and components made through the engine.
  GameObject* object = nullptr;
  EnemySoldier* soldier = nullptr;
  Animator* animator = nullptr;
  RigidBody* body = nullptr;
  BoxCollider* box = nullptr;
  NavAgent* agent = nullptr;
  PathFollower* patrol = nullptr;  // standing soldiers only
  ColliderDetection* receiver = nullptr;
  MuzzleFire* gun = nullptr;
  Slider* bar = nullptr;
  AudioSource* hitSound = nullptr;
  AudioSource* deathSound = nullptr;
  GameObject* rifle = nullptr;
  GameObject* runAnchor = nullptr;
  GameObject* shootingAnchor = nullptr;

  bool flag(const char* name) const { return animator->getBool(name); }
};

// A gameplay controller with a rider, and soldiers of each kind on demand. One physics step per
// frame, so a standing soldier's step and the others' frames line up.
class CombatTest : public EngineTest {
 protected:
  CombatTest() {
    engine().setFrameTime(Time::kFixedStep);
    // Keeps bodies where the tests put them. Distances are compared to a hundredth of a unit, and
    // a fall would spoil them.
    physics().setGravity({0, 0, 0});

    GameObject& managerObject = engine().createObject("GamePlay");
    manager = managerObject.addComponent<GamePlayManager>();
    // Disabled, yet still present and wired to the player, so code that looks the manager up can
    // find it.
    manager->setEnabled(false);  // its mission logic is not under test here
    player = &engine().createObject("Rider");
    player->setTag("Player");
    player->addComponent<BoxCollider>();
    rider = player->addComponent<RiderController>();
    playerBody = player->addComponent<RigidBody>();
    playerBody->useGravity = false;
    playerBody->isKinematic = true;  // the guns' shots do not push him out of place
    manager->player = Handle<GameObject>(player);
  }

  PhysicsWorld& physics() { return engine().system<PhysicsWorld>(); }

  // The tag is passed apart from the kind because receivers and detection volumes choose the
  // component by tag; the two must agree for alerts to arrive. Only EnemyAI gets a patrol, so that
  // pointer stays null for the other kinds.
  template <class Kind>
  SoldierParts soldier(const std::string& name, const std::string& tag, glm::vec3 position) {
    SoldierParts p;
    p.object = &engine().createObject(name);
    p.object->setTag(tag);
    p.object->transform().setPosition(position);
    p.animator = p.object->addComponent<Animator>();
    p.body = p.object->addComponent<RigidBody>();
    p.body->useGravity = false;
    p.box = p.object->addComponent<BoxCollider>();
    p.agent = p.object->addComponent<NavAgent>();
    p.agent->speed = 0;  // the soldier keeps his distance unless a test moves him
    if constexpr (std::is_same_v<Kind, EnemyAI>) p.patrol = p.object->addComponent<PathFollower>();
    p.receiver = p.object->addComponent<ColliderDetection>();
    // Added after its sibling components, so that a lookup made as the soldier is attached would
    // find them.
    auto* kind = p.object->addComponent<Kind>();
    // The common base is enough for most checks. The typed pointer is still needed below for
    // fields that belong to a kind.
    p.soldier = kind;

    GameObject& gunObject = engine().createObject(name + " gun", p.object);
    p.gun = gunObject.addComponent<MuzzleFire>();
    p.gun->muzzleFire = Handle<GameObject>(&engine().createObject(name + " flash", &gunObject));
    // The gun serves as its own fpsCam, and as a child it turns with the soldier.
    p.gun->fpsCam = Handle<GameObject>(&gunObject);
    GameObject& barObject = engine().createObject(name + " bar", p.object);
    // Starts hidden, so a test can see a hit bring it up.
    barObject.setActive(false);
    p.bar = barObject.addComponent<Slider>();
    // The range is set first, so that 100 lies within it when the value follows. This value works
    // as the soldier's health.
    p.bar->setRange(0, 100);
    p.bar->setValue(100);
    p.hitSound = engine().createObject(name + " hit", p.object).addComponent<AudioSource>();
    p.deathSound = engine().createObject(name + " death", p.object).addComponent<AudioSource>();
    p.rifle = &engine().createObject(name + " rifle", p.object);
    p.runAnchor = &engine().createObject(name + " run", p.object);
    p.runAnchor->transform().setLocalPosition({0, 1, 0});
    p.shootingAnchor = &engine().createObject(name + " shooting", p.object);
    // The height differs from the run anchor's 1, so the position of the rifle tells which of the
    // two was used.
    p.shootingAnchor->transform().setLocalPosition({0, 2, 0});

    kind->muzzleFire = Handle<MuzzleFire>(p.gun);
    kind->enemyHealthbar = Handle<Slider>(p.bar);
    kind->zombieHitSound = Handle<AudioSource>(p.hitSound);
    kind->zombieDeathSound = Handle<AudioSource>(p.deathSound);
    kind->rifle = Handle<GameObject>(p.rifle);
    kind->run = Handle<GameObject>(p.runAnchor);
    // Resolved at compile time: a plain if would have to compile for crouching soldiers too. They
    // still get the anchor object, but it is not assigned to them.
    if constexpr (!std::is_same_v<Kind, EnemyAICrouch>)
      kind->shooting = Handle<GameObject>(p.shootingAnchor);
    return p;
  }

  // These three pair each kind with the tag that its receiver expects. Use them instead of
  // soldier() unless a mismatch is wanted.
  SoldierParts standing(const std::string& name, glm::vec3 position) {
    return soldier<EnemyAI>(name, "Enemy", position);
  }
  SoldierParts crouching(const std::string& name, glm::vec3 position) {
    return soldier<EnemyAICrouch>(name, "EnemyCrouch", position);
  }
  SoldierParts changer(const std::string& name, glm::vec3 position) {
    return soldier<EnemyAIPOSChanger>(name, "EnemyPosChanger", position);
  }

  // Soldiers notice the new place at their next step, so run one before checking.
  void placePlayer(glm::vec3 position) { player->transform().setPosition(position); }
  // One frame is one fixed physics step here, so n counts both.
  void steps(int n) { engine().runFrames(n); }
  // Runs frames until `seconds` of game time have passed since the engine started.
  void runUntil(double seconds) {
    while (engine().time().gameTime + 1e-6 < seconds) engine().runFrame();
  }
  // Counts lines that equal the whole text, unlike logContains in the tests, which is given
  // fragments. It suits checks that something was logged exactly once.
  static int countLines(const std::string& text) {
    int n = 0;
    for (const auto& line : logLines()) n += line.text == text;
    return n;
  }
  // Looks through the whole log, so an error from the set-up counts as well.
  static bool anyError() {
    for (const auto& line : logLines())
      if (line.level == LogLevel::Error) return true;
    return false;
  }

  GamePlayManager* manager = nullptr;
  GameObject* player = nullptr;
  RiderController* rider = nullptr;
  RigidBody* playerBody = nullptr;
};

}  // namespace sp::test
