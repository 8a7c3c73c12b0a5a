#pragma once

namespace sp {

class Engine;

// How the simulated ad networks behave in this run. By default they start, fill every request and
// let every video play to its end; scripts and tests switch failures on, and the networks read
// these settings each time they are asked for something.
struct AdSimulation {
  bool consentError = false;      // gathering consent reports an error
  bool primaryInitFails = false;  // the primary network fails to start
  bool primaryNoFill = false;     // every load from the primary network fails
  bool secondaryOff = false;      // the secondary network is never initialised
  bool videoSkipped = false;      // the player closes videos before their end

  void reset() { *this = AdSimulation{}; }
  bool operator==(const AdSimulation&) const = default;
};

// The ad simulation of one engine's run (defaults for every new engine).
AdSimulation& adSimulation(Engine& engine);

}  // namespace sp
