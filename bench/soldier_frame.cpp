// Goal P7: the frame cost per soldier stays flat from a hundred soldiers to ten thousand. The
// soldiers are the standing-soldier template on a grid 6 apart around the rider, their shooting
// and detection reach widened to cover the grid so that every gun fires; the guns keep the
// template's fire times, so once a second every gun shoots in the same frame. Each gun's shots
// are counted: a soldier that stops firing makes the run fail, however cheap it makes the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include "bench_engine.h"

#include "combat/enemy_ai.h"
#include "combat/muzzle_fire.h"
#include "mission/game_play_manager.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/packages/rider_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kSpacing = 6;
constexpr int kFramesPerCycle = 60;  // one second: every gun fires once

struct Battlefield {
  std::unique_ptr<sp::Engine> engine;
  sp::RiderController* rider = nullptr;
  int soldiers = 0;
  // Each gun's report: it plays once per shot, so its play count counts the shots.
  std::vector<const sp::AudioSource*> gunReports;

  std::vector<int> shotsSoFar() const {
    std::vector<int> shots;
    shots.reserve(gunReports.size());
    for (const sp::AudioSource* report : gunReports) shots.push_back(report->playCount());
    return shots;
  }
};

// How many guns fired fewer than `cycles` times between the two counts.
int idleGuns(const std::vector<int>& before, const std::vector<int>& after, int64_t cycles) {
  int idle = 0;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i)
    idle += after[i] - before[i] < cycles;
  return idle;
}

Battlefield build(int count) {
  Battlefield field;
  field.engine = std::make_unique<sp::Engine>(benchEngineConfig("soldier-frame"));
  sp::Engine& engine = *field.engine;
  auto* manager = engine.createObject("GamePlay").addComponent<sp::GamePlayManager>();
  manager->setEnabled(false);  // no mission around the fight
  sp::GameObject& player = engine.createObject("Rider");
  player.setTag("Player");
  player.addComponent<sp::BoxCollider>()->size = {1, 2, 1};
  field.rider = player.addComponent<sp::RiderController>();
  field.rider->maxHealth = field.rider->currentHealth = 1 << 30;  // lives through the benchmark
  auto* body = player.addComponent<sp::RigidBody>();
  body->isKinematic = true;
  body->useGravity = false;
  manager->player = sp::Handle<sp::GameObject>(&player);

  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const float reach = kSpacing * static_cast<float>(side);
  for (int i = 0; i < count; ++i) {
    const float x = (static_cast<float>(i % side) - static_cast<float>(side) / 2) * kSpacing;
    const float z = (static_cast<float>(i / side) - static_cast<float>(side) / 2) * kSpacing;
    // Off the rider's own square.
    sp::GameObject* soldier =
        engine.instantiate("soldier_standing", {x + 3, 0, z + 3}, glm::quat(1, 0, 0, 0));
    auto* ai = soldier ? soldier->getComponent<sp::EnemyAI>() : nullptr;
    auto* gun = soldier ? soldier->getComponentInChildren<sp::MuzzleFire>(true) : nullptr;
    auto* report = gun ? gun->getComponent<sp::AudioSource>() : nullptr;
    if (!ai || !report) return field;
    ai->shootingDistance = reach;
    ai->detectionDistance = reach;
    field.gunReports.push_back(report);
    ++field.soldiers;
  }
  engine.runFrames(2 * kFramesPerCycle);  // everyone has seen the rider and stands shooting
  return field;
}

// One cycle of frames; `heaviest` keeps the longest single frame seen (the one where the guns
// fire).
Clock::duration runCycle(Battlefield& field, Clock::duration& heaviest) {
  Clock::duration total{};
  for (int i = 0; i < kFramesPerCycle; ++i) {
    const auto start = Clock::now();
    field.engine->runFrame();
    const auto took = Clock::now() - start;
    heaviest = std::max(heaviest, took);
    total += took;
  }
  return total;
}

double perSoldier(Clock::duration d, int soldiers) {
  return std::chrono::duration<double>(d).count() / soldiers;
}

void Goal_P7_SoldierFrame(benchmark::State& state) {
  Battlefield small = build(100);
  Battlefield large = build(static_cast<int>(state.range(0)));
  if (small.soldiers != 100 || large.soldiers != state.range(0)) {
    state.SkipWithError("the soldier template did not place");
    return;
  }
  const int healthBefore = large.rider->currentHealth;
  const std::vector<int> shotsBefore = large.shotsSoFar();
  Clock::duration smallTime{}, largeTime{}, smallHeaviest{}, largeHeaviest{};
  // Each cycle runs both fields back to back and gives one ratio; the median of those is the
  // figure, so that a moment of load from elsewhere on the machine does not decide it.
  std::vector<double> ratios;
  for (auto _ : state) {
    const Clock::duration smallCycle = runCycle(small, smallHeaviest);
    const Clock::duration largeCycle = runCycle(large, largeHeaviest);
    smallTime += smallCycle;
    largeTime += largeCycle;
    ratios.push_back(perSoldier(largeCycle, large.soldiers) / perSoldier(smallCycle, 100));
  }
  // Every gun fires once a cycle, however far it stands; shots that hit the rider (those within
  // a gun's range) cost him health.
  const int hits = healthBefore - large.rider->currentHealth;
  const int idle = idleGuns(shotsBefore, large.shotsSoFar(), state.iterations());
  const std::string idleMessage =
      fmt::format("{} of {} guns did not fire every cycle", idle, large.soldiers);
  if (idle > 0)
    state.SkipWithError(idleMessage.c_str());
  else if (hits <= 0)
    state.SkipWithError("no shot reached the rider");
  const double cycles = static_cast<double>(state.iterations());
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
  state.counters["hits_per_cycle"] = hits / cycles;
  state.counters["frame_ms_large"] =
      std::chrono::duration<double, std::milli>(largeTime).count() / cycles / kFramesPerCycle;
  state.counters["heaviest_frame_ms_large"] =
      std::chrono::duration<double, std::milli>(largeHeaviest).count();
}

}  // namespace

BENCHMARK(Goal_P7_SoldierFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
