/*
 * Reads and changes the coin balance and fills in first-run defaults, using keys from
 * GameConstants.
 */
#include "state/stored_settings.h"

#include <cstdint>

#include "platform/store/key_value_store.h"
#include "state/game_constants.h"

namespace sp {

int coins(const KeyValueStore& store) {
  return store.getInt(GameConstants::currency, 0);
}

int addCoins(KeyValueStore& store, int amount) {
  // The sum stops at the limit instead of wrapping: 2147483647 plus 1 stays 2147483647.
  const int balance = saturatingAdd(coins(store), amount);
  store.setInt(GameConstants::currency, balance);
  store.save();
  return balance;
}

FirstRunKeys createFirstRunKeys(KeyValueStore& store) {
  FirstRunKeys created;
  // Existing values are left alone, so a second call on the same store returns both flags false.
  if (!store.hasKey(GameConstants::unlockedLevels)) {
    store.setInt(GameConstants::unlockedLevels, 1);
    created.levelsCreated = true;
  }
  if (!store.hasKey(GameConstants::currency)) {
    store.setInt(GameConstants::currency, 0);
    created.currencyCreated = true;
  }
  return created;
}

}  // namespace sp
