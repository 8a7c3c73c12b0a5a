/*
 * Makes a probe component and a static class reachable by name, so that scripts can read, write
 * and call them. The namespace-scope constants register both types during static initialization,
 * before any test runs; describe and the lambda tie each name to a C++ member.
 */
#include "app/script_test_types.h"

#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/sdk/ad_simulation.h"

namespace sp::test {

// These values must match those in ScriptState::reset, or a first start and a restart would
// differ.
int ScriptState::level = 1;
std::string ScriptState::title = "start";

void ScriptProbe::say(std::string text) {
  logInfo("probe says {}", text);
}

void ScriptProbe::shoot() {
  // On an object without an Animator the call does nothing and reports nothing.
  if (auto* animator = getComponent<Animator>()) animator->setTrigger("isShoot");
}

void ScriptProbe::describe(TypeBuilder<ScriptProbe>& t) {
  t.field("count", &ScriptProbe::count);
  t.field("speed", &ScriptProbe::speed);
  t.field("flag", &ScriptProbe::flag);
  t.field("label", &ScriptProbe::label);
  t.field("panel", &ScriptProbe::panel);
  t.field("caption", &ScriptProbe::caption);
  t.field("bar", &ScriptProbe::bar);
  t.field("partner", &ScriptProbe::partner);
  t.field("items", &ScriptProbe::items);
  t.field("updates", &ScriptProbe::updates);
  // Computed from the engine at each read; the empty setter makes a write have no effect.
  t.property<bool>(
      "online", [](const ScriptProbe& p) { return p.engine().app().internetReachable(); },
      [](ScriptProbe&, const bool&) {});
  t.property<bool>(
      "adsNoFill", [](const ScriptProbe& p) { return adSimulation(p.engine()).primaryNoFill; },
      [](ScriptProbe&, const bool&) {});
  t.op("bump", &ScriptProbe::bump);
  t.op("add", &ScriptProbe::add);
  t.op("say", &ScriptProbe::say);
  t.op("setUp", &ScriptProbe::setUp);
  t.op("quitGame", &ScriptProbe::quitGame);
  t.op("loadOther", &ScriptProbe::loadOther);
  t.op("save", &ScriptProbe::save);
  t.op("open", &ScriptProbe::open);
  t.op("shoot", &ScriptProbe::shoot);
}

namespace {
const AutoRegister<ScriptProbe> probeType("ScriptProbe");
const StaticRegister stateType("ScriptState", [](StaticBuilder& s) {
  s.field("level", &ScriptState::level);
  s.field("title", &ScriptState::title);
  s.op("nextLevel", &ScriptState::nextLevel);
  s.reset(&ScriptState::reset);
});
}  // namespace

}  // namespace sp::test
