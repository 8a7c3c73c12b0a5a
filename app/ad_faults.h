#pragma once

#include <string>
#include <vector>

#include "platform/sdk/ad_simulation.h"

namespace sp {

// Applies one fault setting of the simulated ad networks, written as the words after `ads` in a
// scenario script (`primary no-fill rewarded`, `slow 9`, `reset`; see docs/scenarios.md) and after
// --ads on the command line. Returns an error text, empty on success.
std::string applyAdFault(const std::vector<std::string>& words, AdSimulation& simulation);

// The --ads options of the command line, each split into its words.
std::vector<std::vector<std::string>> adFaultWords(const std::vector<std::string>& options);

}  // namespace sp
