// The package AI enemy's death counts as one kill of the mission, like a soldier's.
#include <limits>

#include "platform/packages/shooter_ai.h"
#include "state/game_constants.h"

namespace sp {
namespace {

const bool installed = [] {
  ShooterAI::setKillCounter([] {
    if (GameConstants::enemyDeadCount < std::numeric_limits<int>::max())
      ++GameConstants::enemyDeadCount;
  });
  return true;
}();

}  // namespace
}  // namespace sp
