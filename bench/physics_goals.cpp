// Goals for the physics: a ray cast against Bullet's own ray test on the same world (P3), and a
// physics step with trigger volumes against the same step without them (P5).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench_engine.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<sp::Engine> makeEngine() {
  return std::make_unique<sp::Engine>(benchEngineConfig("physics-goals"));
}

enum class Volumes { None, Empty, Occupied };

// N solid colliders on a grid 3 apart: static boxes, one in eight a kinematic body. With volumes,
// one in eight places also holds a trigger volume: above the box there (empty), or around it
// (occupied). Returns the first volume and its box.
std::pair<sp::Collider*, sp::Collider*> buildScene(sp::Engine& engine, int64_t count,
                                                   Volumes volumes) {
  std::pair<sp::Collider*, sp::Collider*> first{nullptr, nullptr};
  for (int64_t i = 0; i < count; ++i) {
    // Rows of 32 along x: item 70 is in column 6, row 2, at (18, 0, 6).
    const glm::vec3 at{static_cast<float>(i % 32) * 3, 0, static_cast<float>(i / 32) * 3};
    sp::GameObject& o = engine.createObject("box");
    o.transform().setPosition(at);
    auto* box = o.addComponent<sp::BoxCollider>();
    if (i % 8 == 1) o.addComponent<sp::RigidBody>()->isKinematic = true;
    // Places 2, 10, 18 and so on get a zone, never the kinematic places 1, 9, 17, so each zone is
    // paired with a static box.
    if (i % 8 != 2 || volumes == Volumes::None) continue;
    sp::GameObject& zone = engine.createObject("zone");
    zone.transform().setPosition(at + glm::vec3(0, volumes == Volumes::Empty ? 5 : 0, 0));
    auto* volume = zone.addComponent<sp::BoxCollider>();
    volume->isTrigger = true;
    volume->size = glm::vec3(2);
    // The first zone appears at item 2; with fewer than three items, or no volumes, both pointers
    // stay null.
    if (!first.first) first = {volume, box};
  }
  // Runs the first frame here so that its one-time work stays out of the timings.
  engine.runFrame();
  return first;
}

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void Goal_P3_Raycast(benchmark::State& state) {
  auto engine = makeEngine();
  // The zones are centred 5 above the boxes, while the rays travel at height 0.
  buildScene(*engine, state.range(0), Volumes::Empty);
  auto& physics = engine->system<sp::PhysicsWorld>();
  physics.raycast({0, 0, -5}, {0, 0, 1}, 200);  // brings the Bullet world in line
  btCollisionWorld& bullet = physics.bulletWorld();
  // Many rays between clock readings keep the cost of reading the clock small beside the work
  // measured.
  constexpr int kRays = 256;
  Clock::duration ours{}, theirs{};
  int hitsOurs = 0, hitsTheirs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < kRays; ++i) {
      // Sweeps x from 0 to 91 in steps of 0.7, nearly the full grid width of 93, so rays meet
      // boxes and also pass through the gaps.
      const float x = static_cast<float>(i % 131) * 0.7f;
      auto hit = physics.raycast({x, 0, -5}, {0, 0, 1}, 200);
      hitsOurs += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
    auto middle = Clock::now();
    for (int i = 0; i < kRays; ++i) {
      const float x = static_cast<float>(i % 131) * 0.7f;
      // Bullet takes end points, not a direction and length: from z -5, 200 along z ends at 195.
      // Both loops must cast identical rays for the ratio to mean anything.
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
  // Totals over all iterations must agree, or the two sides did different work. Only the number of
  // hits is compared, not which box was hit.
  if (hitsOurs != hitsTheirs) state.SkipWithError("the two ray casts disagree");
  state.counters["ratio"] = seconds(ours) / seconds(theirs);
  state.counters["goal"] = 1.5;
  state.counters["hits"] = hitsOurs;
}

// Times two engines that differ only in their zones, so the ratio is the added cost of the
// volumes. Both are stepped within each iteration, which spreads slow spells of the machine over
// the two sides.
void stepCost(benchmark::State& state, Volumes volumes) {
  auto with = makeEngine();
  auto without = makeEngine();
  const auto [zone, box] = buildScene(*with, state.range(0), volumes);
  buildScene(*without, state.range(0), Volumes::None);
  auto& a = with->system<sp::PhysicsWorld>();
  auto& b = without->system<sp::PhysicsWorld>();
  constexpr int kSteps = 16;
  Clock::duration withTime{}, withoutTime{};
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i) a.physicsStep(sp::Time::kFixedStep);
    auto middle = Clock::now();
    for (int i = 0; i < kSteps; ++i) b.physicsStep(sp::Time::kFixedStep);
    auto end = Clock::now();
    withTime += middle - start;
    withoutTime += end - middle;
    benchmark::ClobberMemory();
  }
  // Checked after the steps, on the first zone and its box: occupied zones must report contact and
  // empty ones must not. The null test comes first, since the pair is dereferenced next.
  if (!zone || a.inContact(*zone, *box) != (volumes == Volumes::Occupied))
    state.SkipWithError("the volumes do not hold what they should");
  state.counters["ratio"] = seconds(withTime) / seconds(withoutTime);
  state.counters["goal"] = 1.10;
}

void Goal_P5_StepWithEmptyVolumes(benchmark::State& state) {
  stepCost(state, Volumes::Empty);
}
void Goal_P5_StepWithOccupiedVolumes(benchmark::State& state) {
  stepCost(state, Volumes::Occupied);
}

}  // namespace

BENCHMARK(Goal_P3_Raycast)->Arg(64)->Arg(512)->Arg(2048);
// One place in eight has a zone, so 512 colliders bring 64 volumes and 2048 bring 256.
BENCHMARK(Goal_P5_StepWithEmptyVolumes)->Arg(512)->Arg(2048);
BENCHMARK(Goal_P5_StepWithOccupiedVolumes)->Arg(512)->Arg(2048);
BENCHMARK_MAIN();
