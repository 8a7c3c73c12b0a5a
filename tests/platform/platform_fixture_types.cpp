/*
 * Holds the parts of Probe that need the formatting library or a coroutine body, and registers
 * both probe types by name during static initialization, so scene text can name them. The routines
 * write a line after each wait, which shows when they were resumed.
 */
#include "platform_fixture_types.h"

#include <fmt/format.h>

#include "platform/engine/registration.h"

namespace sp::test {

std::vector<std::string>& Probe::journal() {
  // Built on the first call, so it does not depend on the order in which static objects are set
  // up.
  static std::vector<std::string> lines;
  return lines;
}

void Probe::record(const std::string& text, int number, float amount, bool flag) {
  note(fmt::format("record {} {} {} {}", text, number, amount, flag));
}

Routine Probe::waitThenNote(double seconds) {
  note("routine begins");
  co_await WaitSeconds{seconds};
  note("routine waited");
}

Routine Probe::waitRealThenNote(double seconds) {
  co_await WaitRealSeconds{seconds};
  note("real wait over");
}

Routine Probe::everyFrame() {
  // Has no end of its own; it runs until something outside stops it.
  for (;;) {
    note("tick");
    co_await NextFrame{};
  }
}

// Taking the name by value gives the coroutine its own copy, valid however late the body runs.
Routine Probe::loadThenNote(std::string scene) {
  // The routine keeps no handle of its own on the load.
  const LoadOperation* load = engine().loadSceneInBackground(scene).get();
  co_await WaitLoad{load};
  note("loaded " + engine().activeSceneName());
}

namespace {
const AutoRegister<Probe> probeType("Probe");
const AutoRegister<EarlyProbe> earlyType("EarlyProbe");
}  // namespace

}  // namespace sp::test
