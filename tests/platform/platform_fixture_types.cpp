#include "platform_fixture_types.h"

#include "platform/engine/registration.h"

namespace sp::test {

std::vector<std::string>& Probe::journal() {
  static std::vector<std::string> lines;
  return lines;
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
  for (;;) {
    note("tick");
    co_await NextFrame{};
  }
}

namespace {
const AutoRegister<Probe> probeType("Probe");
const AutoRegister<EarlyProbe> earlyType("EarlyProbe");
}  // namespace

}  // namespace sp::test
