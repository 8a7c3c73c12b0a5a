#pragma once

#include <string>

namespace sp {
class Engine;
}  // namespace sp

namespace sp::autopilot {

// Why a try was lost, for the campaign's report (read by the harness, never by the bot):
// "death" (the rider died), "river" (he rode into the water), "timeout" (the bot gave the try
// up) or "other" (the countdown, the chase meter or a chained load).
std::string failureCause(const Engine& engine, bool timedOut);

}  // namespace sp::autopilot
