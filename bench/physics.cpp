// Cost of a ray cast and of one physics step in a scene of N colliders: static boxes on a grid,
// one in eight a kinematic body and one in eight a trigger volume around it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_engine.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

void buildScene(sp::Engine& engine, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    sp::GameObject& o = engine.createObject("box");
    o.transform().setPosition({static_cast<float>(i % 32) * 3, 0, static_cast<float>(i / 32) * 3});
    auto* box = o.addComponent<sp::BoxCollider>();
    if (i % 8 == 1) o.addComponent<sp::RigidBody>()->isKinematic = true;
    if (i % 8 == 2) {
      box->isTrigger = true;
      box->size = glm::vec3(4);
    }
  }
  engine.runFrame();
}

void Raycast(benchmark::State& state) {
  sp::Engine engine(benchEngineConfig("physics"));
  buildScene(engine, state.range(0));
  auto& physics = engine.system<sp::PhysicsWorld>();
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(physics.raycast({x, 0, -5}, {0, 0, 1}, 200));
    x = x > 90 ? 0 : x + 0.7f;
  }
}

void PhysicsStep(benchmark::State& state) {
  sp::Engine engine(benchEngineConfig("physics"));
  buildScene(engine, state.range(0));
  auto& physics = engine.system<sp::PhysicsWorld>();
  for (auto _ : state) physics.physicsStep(sp::Time::kFixedStep);
}

}  // namespace

BENCHMARK(Raycast)->Arg(64)->Arg(512)->Arg(2048);
BENCHMARK(PhysicsStep)->Arg(64)->Arg(512)->Arg(2048);
BENCHMARK_MAIN();
