/*
 * A broken joint only raises the shared isLevelFail flag, which GamePlayManager::onUpdate reads to
 * run its GameOver.
 */
#include "mission/chain_break.h"

#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "state/game_constants.h"

namespace sp {

void ChainBreak::onJointBreak(float force) {
  GameConstants::isLevelFail = true;
  logInfo("chain broke: {}", force);
}

void ChainBreak::describe(TypeBuilder<ChainBreak>&) {}

namespace {
const AutoRegister<ChainBreak> chainBreakType("ChainBreak");
}  // namespace

}  // namespace sp
