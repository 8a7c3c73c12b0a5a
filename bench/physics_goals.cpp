// Goals for the physics: a ray cast against Bullet's own ray test on the same world (P3), and a
// physics step with trigger volumes against the same step without them (P5).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "bench_engine.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

using Clock = std::chrono::steady_clock;

// Crossed volumes stand this far along x from their kinematic body, which swings from its place
// to the next box and back (a swing per kSwingSteps steps), in and out of the volume.
constexpr float kCrossing = 1.5f;
constexpr int kSwingSteps = 64;

std::unique_ptr<sp::Engine> makeEngine() {
  return std::make_unique<sp::Engine>(benchEngineConfig("physics-goals"));
}

enum class Volumes { None, Empty, Occupied, Crossed };

// N solid colliders on a grid 3 apart: static boxes, one in eight a kinematic body. With volumes,
// one in eight places also holds a trigger volume: above the box there (empty), around it
// (occupied), or on the ground between a kinematic body and the next box, where the moving crowd
// passes through it (crossed). Returns the first volume and the box that meets it.
std::pair<sp::Collider*, sp::Collider*> buildScene(sp::Engine& engine, int64_t count,
                                                   Volumes volumes) {
  std::pair<sp::Collider*, sp::Collider*> first{nullptr, nullptr};
  for (int64_t i = 0; i < count; ++i) {
    const glm::vec3 at{static_cast<float>(i % 32) * 3, 0, static_cast<float>(i / 32) * 3};
    sp::GameObject& o = engine.createObject("box");
    o.transform().setPosition(at);
    auto* box = o.addComponent<sp::BoxCollider>();
    if (i % 8 == 1) o.addComponent<sp::RigidBody>()->isKinematic = true;
    if (volumes == Volumes::Crossed) {
      if (i % 8 != 1) continue;
      sp::GameObject& zone = engine.createObject("zone");
      zone.transform().setPosition(at + glm::vec3(kCrossing, 0, 0));
      auto* volume = zone.addComponent<sp::BoxCollider>();
      volume->isTrigger = true;
      if (!first.first) first = {volume, box};
      continue;
    }
    if (i % 8 != 2 || volumes == Volumes::None) continue;
    sp::GameObject& zone = engine.createObject("zone");
    zone.transform().setPosition(at + glm::vec3(0, volumes == Volumes::Empty ? 5 : 0, 0));
    auto* volume = zone.addComponent<sp::BoxCollider>();
    volume->isTrigger = true;
    volume->size = glm::vec3(2);
    if (!first.first) first = {volume, box};
  }
  engine.runFrame();
  return first;
}

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void Goal_P3_Raycast(benchmark::State& state) {
  auto engine = makeEngine();
  buildScene(*engine, state.range(0), Volumes::Empty);
  auto& physics = engine->system<sp::PhysicsWorld>();
  physics.raycast({0, 0, -5}, {0, 0, 1}, 200);  // brings the Bullet world in line
  btCollisionWorld& bullet = physics.bulletWorld();
  constexpr int kRays = 256;
  Clock::duration ours{}, theirs{};
  int hitsOurs = 0, hitsTheirs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < kRays; ++i) {
      const float x = static_cast<float>(i % 131) * 0.7f;
      auto hit = physics.raycast({x, 0, -5}, {0, 0, 1}, 200);
      hitsOurs += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
    auto middle = Clock::now();
    for (int i = 0; i < kRays; ++i) {
      const float x = static_cast<float>(i % 131) * 0.7f;
      const btVector3 from(x, 0, -5), to(x, 0, 195);
      btCollisionWorld::ClosestRayResultCallback closest(from, to);
      bullet.rayTest(from, to, closest);
      hitsTheirs += closest.hasHit();
      benchmark::DoNotOptimize(closest.m_closestHitFraction);
    }
    auto end = Clock::now();
    ours += middle - start;
    theirs += end - middle;
  }
  if (hitsOurs != hitsTheirs) state.SkipWithError("the two ray casts disagree");
  state.counters["ratio"] = seconds(ours) / seconds(theirs);
  state.counters["hits"] = hitsOurs;
}

// The kinematic bodies of a world, with where each one stands at rest.
struct Movers {
  std::vector<std::pair<sp::GameObject*, glm::vec3>> bodies;

  explicit Movers(sp::Engine& engine) {
    for (const auto& object : engine.objects())
      if (object->getComponent<sp::RigidBody>())
        bodies.emplace_back(object.get(), object->transform().position());
  }
  // Every body at its place in the swing at `step`.
  void place(int64_t step) const {
    const float phase = 6.2831853f * static_cast<float>(step % kSwingSteps) / kSwingSteps;
    const float offset = kCrossing * (1 - std::cos(phase));
    for (const auto& [object, rest] : bodies)
      object->transform().setPosition(rest + glm::vec3(offset, 0, 0));
  }
};

void stepCost(benchmark::State& state, Volumes volumes) {
  auto with = makeEngine();
  auto without = makeEngine();
  const auto [zone, box] = buildScene(*with, state.range(0), volumes);
  buildScene(*without, state.range(0), Volumes::None);
  auto& a = with->system<sp::PhysicsWorld>();
  auto& b = without->system<sp::PhysicsWorld>();
  // Crossed: the kinematic bodies (one in eight) move every step, in both worlds alike, so the
  // volumes they pass are tested again and again.
  const bool moving = volumes == Volumes::Crossed;
  const Movers movingWith(*with), movingWithout(*without);
  constexpr int kSteps = 16;
  int64_t step = 0;
  int64_t contactChanges = 0;
  bool wasInContact = zone && a.inContact(*zone, *box);
  Clock::duration withTime{}, withoutTime{};
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
      if (moving) movingWith.place(step + i);
      a.physicsStep(sp::Time::kFixedStep);
    }
    auto middle = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
      if (moving) movingWithout.place(step + i);
      b.physicsStep(sp::Time::kFixedStep);
    }
    auto end = Clock::now();
    step += kSteps;
    withTime += middle - start;
    withoutTime += end - middle;
    benchmark::ClobberMemory();
    const bool inContact = zone && a.inContact(*zone, *box);
    contactChanges += inContact != wasInContact;
    wasInContact = inContact;
  }
  if (!zone)
    state.SkipWithError("no volume was placed");
  else if (moving && contactChanges < state.iterations() / 2)
    state.SkipWithError("the moving bodies did not pass in and out of the volumes");
  else if (!moving && a.inContact(*zone, *box) != (volumes == Volumes::Occupied))
    state.SkipWithError("the volumes do not hold what they should");
  state.counters["ratio"] = seconds(withTime) / seconds(withoutTime);
  if (moving) state.counters["contact_changes"] = static_cast<double>(contactChanges);
}

void Goal_P5_StepWithEmptyVolumes(benchmark::State& state) {
  stepCost(state, Volumes::Empty);
}
void Goal_P5_StepWithOccupiedVolumes(benchmark::State& state) {
  stepCost(state, Volumes::Occupied);
}
void Goal_P5_StepWithCrowdThroughVolumes(benchmark::State& state) {
  stepCost(state, Volumes::Crossed);
}

}  // namespace

BENCHMARK(Goal_P3_Raycast)->Arg(64)->Arg(512)->Arg(2048);
BENCHMARK(Goal_P5_StepWithEmptyVolumes)->Arg(512)->Arg(2048);
BENCHMARK(Goal_P5_StepWithOccupiedVolumes)->Arg(512)->Arg(2048);
BENCHMARK(Goal_P5_StepWithCrowdThroughVolumes)->Arg(512)->Arg(2048);
BENCHMARK_MAIN();
