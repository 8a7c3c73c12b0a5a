#pragma once

#include <string>

#include "app/script/paths.h"

namespace sp {
class Engine;
}

namespace sp::script {

// Where `ads.WHAT` leads in the record of the simulated ad networks (WHAT is the path after
// "ads."; see docs/scenarios.md). Read-only. Returns an error text, empty on success.
std::string resolveAdPlace(Engine& engine, const std::string& what, Place& out);

}  // namespace sp::script
